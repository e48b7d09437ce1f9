#pragma once

#include "engine/base/Create.h"

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by
// its creator; autorelease() hands that reference to the frame's pool. Objects are
// made by engine::create (Create.h).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Queues one release for the end of the current frame.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

// Holds one reference for its lifetime; for engine containers and members.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { // NOLINT: implicit on purpose, like a raw pointer
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        T* old = p_;
        p_ = o.p_;
        o.p_ = old;
        return *this;
    }
    void reset() {
        if (p_) {
            T* p = p_;
            p_ = nullptr;
            p->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

} // namespace engine
