/*
 * Dispatches static Java-style calls to C++ handlers through one map keyed by class path, method
 * name and signature together. Registration fills the map and a call looks up its exact triple, so
 * a handler must be routed before the call that needs it, and overloads with different signatures
 * stay apart.
 */
#include "engine/platform/RoutingJniBackend.h"

#include <utility>

namespace engine {

void RoutingJniBackend::route(const std::string& classPath, const std::string& method,
                              const std::string& signature, Handler handler) {
    handlers_[Key(classPath, method, signature)] = std::move(handler);
}

void RoutingJniBackend::unroute(const std::string& classPath, const std::string& method,
                                const std::string& signature) {
    handlers_.erase(Key(classPath, method, signature));
}

bool RoutingJniBackend::callStaticVoidMethod(const std::string& classPath,
                                             const std::string& method,
                                             const std::string& signature, const JniArgs& args) {
    auto found = handlers_.find(Key(classPath, method, signature));
    // A stored handler may be an empty function; invoking it would throw, so it counts as not
    // handled.
    if (found == handlers_.end() || !found->second) {
        return false;
    }
    // A copy, so a handler may re-route or unroute itself while it runs.
    Handler handler = found->second;
    handler(args);
    return true;
}

} // namespace engine
