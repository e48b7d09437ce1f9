#pragma once

#include <jni.h>

#include <string>

// Starts a JVM with JNI checking on and the given jar on its class path; null when it cannot.
// A process gets one JVM ever, so callers keep it for the life of the process.
inline JavaVM* startTestJvm(const std::string& jar) {
    std::string classPath = "-Djava.class.path=" + jar;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xmx64m"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        return nullptr;
    }
    return vm;
}
