#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects handed to autorelease() are released when the pool drains; the
// Director drains it at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every queued object; objects queued while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

} // namespace engine
