#pragma once

#include "engine/platform/JniHelper.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace engine {

// A stand-in for the JVM: static calls are routed by class path, method name and
// signature to handlers registered in C++ (the desktop host shows what the phone's
// activity would; tests record). A call nobody handles reports false, as a missing
// Java class or method would.
class RoutingJniBackend : public JniBackend {
public:
    using Handler = std::function<void(const JniArgs& args)>;

    // Replaces any handler already registered for the same method.
    void route(const std::string& classPath, const std::string& method,
               const std::string& signature, Handler handler);
    void unroute(const std::string& classPath, const std::string& method,
                 const std::string& signature);

    bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const JniArgs& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> handlers_;
};

} // namespace engine
