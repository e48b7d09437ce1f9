#pragma once

#include "engine/platform/JniHelper.h"
#include "engine/platform/jni/JvmJniBackend.h"
#include "game/BuildSettings.h"
#include "game/services/PlatfromUtil.h"
#include "hosts/android/JniHostBridge.h"
#include "tests/support/TestJvm.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The process's one JVM, started on first use with the host stand-in on its class path and
// JNI checking on; it lives until the process ends.
inline JavaVM* testJvm() {
    static JavaVM* vm = startTestJvm(BERRY_HOST_JAR);
    return vm;
}

inline JNIEnv* testEnv() {
    void* env = nullptr;
    testJvm()->GetEnv(&env, JNI_VERSION_1_8);
    return static_cast<JNIEnv*>(env);
}

// One request as the Java host received it; the text as its exact UTF-16 units.
struct HostCall {
    std::string call; // "goAppStore 8", "androidPlatfrom 5"
    std::optional<std::u16string> text;
    bool operator==(const HostCall& o) const { return call == o.call && text == o.text; }
};

inline std::ostream& operator<<(std::ostream& out, const HostCall& c) {
    out << c.call;
    if (c.text) {
        out << " [";
        for (char16_t unit : *c.text) {
            out << std::hex << static_cast<unsigned>(unit) << std::dec << ' ';
        }
        out << "]";
    }
    return out;
}

// Drives the JVM with the real backend installed in the engine's JniHelper, and the
// phone's host bridge as the game's host.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testJvm(), nullptr) << "the JVM did not start";
        env_ = testEnv();
        host_ = env_->FindClass(BuildSettings::kHostClass);
        ASSERT_NE(host_, nullptr) << "host stand-in not on the class path";
        callStatic("clear", "()V");
        previous_ = engine::JniHelper::instance().setBackend(
            std::make_unique<engine::JvmJniBackend>(testJvm()));
        previousHost_ = PlatfromUtil::setHost(&bridge_);
    }

    void TearDown() override {
        PlatfromUtil::setHost(previousHost_);
        engine::JniHelper::instance().setBackend(std::move(previous_));
        if (host_) {
            env_->DeleteLocalRef(host_);
        }
    }

    // What the host has received since the test began.
    std::vector<HostCall> hostCalls() {
        std::vector<HostCall> calls;
        const jint count =
            env_->CallStaticIntMethod(host_, env_->GetStaticMethodID(host_, "count", "()I"));
        expectNoException();
        for (jint i = 0; i < count; ++i) {
            HostCall c;
            c.call = ascii(i);
            c.text = toUtf16(objectAt("text", i));
            calls.push_back(c);
        }
        return calls;
    }

    JNIEnv* env_ = nullptr;

private:
    // Checked after every call of the test's own, so that -Xcheck:jni warnings can only
    // come from the code under test.
    void expectNoException() {
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            ADD_FAILURE() << "Java exception in the test's own call";
        }
    }

    void callStatic(const char* name, const char* signature) {
        env_->CallStaticVoidMethod(host_, env_->GetStaticMethodID(host_, name, signature));
        expectNoException();
    }

    jstring objectAt(const char* name, jint i) {
        jmethodID id = env_->GetStaticMethodID(host_, name, "(I)Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(host_, id, i));
        expectNoException();
        return s;
    }

    std::string ascii(jint i) {
        jstring s = objectAt("call", i);
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        std::string text = chars;
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
        return text;
    }

    std::optional<std::u16string> toUtf16(jstring s) {
        if (!s) {
            return std::nullopt;
        }
        std::u16string text(static_cast<std::size_t>(env_->GetStringLength(s)), u'\0');
        env_->GetStringRegion(s, 0, static_cast<jsize>(text.size()),
                              reinterpret_cast<jchar*>(text.data()));
        env_->DeleteLocalRef(s);
        return text;
    }

    jclass host_ = nullptr;
    std::unique_ptr<engine::JniBackend> previous_;
    android_host::JniHostBridge bridge_{BuildSettings::kHostClass};
    HostBridge* previousHost_ = nullptr;
};
