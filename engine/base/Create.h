#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <typename T, typename = void> struct HasInit : std::false_type {};
template <typename T>
struct HasInit<T, std::void_t<decltype(std::declval<T&>().init())>> : std::true_type {};

} // namespace detail

// The one factory of reference-counted objects. Allocates a T from `args` without throwing,
// runs its public init() where it has one (every node does) and hands the object to the
// autorelease pool, so it lives to the end of the frame unless something retains it.
// Returns nullptr when memory runs out or init() fails; the object is then released at once.
// A class that keeps its constructor to itself names this factory its friend:
//     template <typename T, typename... Args> friend T* engine::create(Args&&...);
template <typename T, typename... Args> T* create(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!object) {
        return nullptr;
    }
    if constexpr (detail::HasInit<T>::value) {
        if (!object->init()) {
            object->release();
            return nullptr;
        }
    }
    object->autorelease();
    return object;
}

} // namespace engine
