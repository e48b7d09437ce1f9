/*
 * Carries a static void call from C++ into a Java VM. It first obtains an environment for the
 * calling thread, then opens a local reference frame, and inside it resolves the class and method,
 * converts the arguments and makes the call. Failures come back as false with any pending
 * exception cleared, so the thread can go on using JNI.
 */
#include "engine/platform/jni/JvmJniBackend.h"

#include "engine/platform/jni/JavaString.h"

#include <vector>

namespace engine {
namespace {

// True when an exception was pending; it is cleared so the next JNI call is legal.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Detaches, at thread exit, a thread that this backend attached.
struct AttachedThread {
    // Stays null until an attach succeeds, so the destructor then has nothing to detach.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

} // namespace

JNIEnv* JvmJniBackend::currentEnv() {
    if (!vm_) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Attaching helps only a detached thread; another state, such as an unsupported version, is a
    // failure.
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, while the desktop JDK's takes void**.
    const jint result = vm_->AttachCurrentThread(&attached, nullptr);
#else
    const jint result = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
    if (result != JNI_OK) {
        return nullptr;
    }
    // One guard per thread, destroyed when that thread ends. Threads that were already attached
    // return earlier, so a thread attached by someone else is not detached here.
    thread_local AttachedThread guard;
    guard.vm = vm_;
    return attached;
}

bool JvmJniBackend::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const JniArgs& args) {
    JNIEnv* env = currentEnv();
    // Room for the class and one string per argument; popped whatever happens.
    if (!env || env->PushLocalFrame(static_cast<jint>(args.size()) + 1) != JNI_OK) {
        if (env) {
            // A failed push leaves an OutOfMemoryError pending.
            clearException(env);
        }
        return false;
    }
    const bool called = callInFrame(env, classPath, method, signature, args);
    // Frees the class and string references now; a natively attached thread has no return to Java
    // that would release them.
    env->PopLocalFrame(nullptr);
    return called;
}

bool JvmJniBackend::callInFrame(JNIEnv* env, const std::string& classPath,
                                const std::string& method, const std::string& signature,
                                const JniArgs& args) {
    jclass cls = env->FindClass(classPath.c_str());
    if (clearException(env) || !cls) {
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        return false;
    }
    // One slot per argument, in order. The argument kinds must agree with the signature, because
    // JNI reads each slot as the signature says and does not check it.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
            continue;
        }
        values[i].l = newJavaString(env, std::get<std::string>(args[i]));
        if (!values[i].l) {
            // Gives up before the call, so Java does not receive null in place of text.
            return false;
        }
    }
    env->CallStaticVoidMethodA(cls, id, values.data());
    // False here can also mean that the method ran partway and then threw.
    return !clearException(env);
}

} // namespace engine
