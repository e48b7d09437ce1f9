#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An argument of a static Java method call: a Java int or a java.lang.String (UTF-8 here).
using JniArg = std::variant<int, std::string>;
using JniArgs = std::vector<JniArg>;

// What actually performs a static Java call: real JNI on a phone or in tests that start
// a JVM, a router to the desktop host elsewhere.
class JniBackend {
public:
    virtual ~JniBackend() = default;
    // True when the class and the method were found and the call returned normally.
    virtual bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const JniArgs& args) = 0;
};

// The engine's Jni support: calls static void methods of a Java class by class path
// ("org/example/Activity"), method name and JNI signature. Only int ("I") and
// java.lang.String parameters are supported; a signature that does not match the
// arguments is refused before any backend sees it, since real JNI would read garbage.
class JniHelper {
public:
    static JniHelper& instance();

    // Returns the previous backend; nullptr leaves every call skipped.
    std::unique_ptr<JniBackend> setBackend(std::unique_ptr<JniBackend> backend);
    JniBackend* backend() const { return backend_.get(); }

    // False when there is no backend, the signature is refused, or the backend reports
    // a missing class or method or a thrown exception. Never throws.
    bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const JniArgs& args);

    // True when `signature` is "(...)V" with exactly one "I" per int argument and one
    // "Ljava/lang/String;" per text argument, in order.
    static bool signatureMatches(const std::string& signature, const JniArgs& args);

private:
    JniHelper() = default;
    std::unique_ptr<JniBackend> backend_;
};

} // namespace engine
