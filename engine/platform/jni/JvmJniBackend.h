#pragma once

#include "engine/platform/JniHelper.h"

#include <jni.h>

namespace engine {

// Real JNI: calls static methods of classes loaded in the JavaVM it is given (the app's VM
// on a phone, one started by a test on the desktop). A thread that is not yet attached is
// attached on its first call and detached when it ends. A missing class or method, or an
// exception thrown by the call, is cleared and reported as false.
class JvmJniBackend : public JniBackend {
public:
    explicit JvmJniBackend(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const JniArgs& args) override;

private:
    // The calling thread's environment, attaching the thread when needed; nullptr on failure.
    JNIEnv* currentEnv();
    bool callInFrame(JNIEnv* env, const std::string& classPath, const std::string& method,
                     const std::string& signature, const JniArgs& args);

    JavaVM* vm_;
};

} // namespace engine
