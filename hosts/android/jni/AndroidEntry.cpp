// The native side of the host activity: JNI_OnLoad registers the methods of the Java class
// BerryNative (in the host activity's package), which the activity and its GL surface call.
// Everything after nativeInit runs on the GL thread, the engine's main thread.

#include "engine/backend/gles/GlesRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/View.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DeferredAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/curl/CurlHttpBackend.h"
#include "engine/platform/jni/JvmJniBackend.h"
#include "game/BuildSettings.h"
#include "game/app/HostApi.h"
#include "game/app/NativeEntry.h"
#include "hosts/android/AndroidAudioBackend.h"
#include "hosts/android/AndroidBridge.h"
#include "hosts/android/ClassPath.h"
#include "hosts/android/JniHostBridge.h"
#ifdef __ANDROID__
#include "hosts/android/ndk/Logcat.h"
#endif

#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using android_host::AndroidBridge;
using engine::GlesRenderer;

// The process's one host: the library stays loaded for the life of the process, and an
// activity made again later finds the game where it was.
struct NativeHost {
    GlesRenderer renderer;
    AndroidBridge bridge{&renderer};
    android_host::JniHostBridge requests{BuildSettings::kHostClass, [this] { bridge.gameEnded(); }};
};

std::unique_ptr<NativeHost>& nativeHost() {
    static std::unique_ptr<NativeHost> host;
    return host;
}

// The paths come from the app's own Java code (its private folders), so the modified
// UTF-8 of GetStringUTFChars is plain UTF-8 for them.
std::string toString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void nativeInit(JNIEnv* env, jclass, jobject activity, jstring assetRoot, jstring writableDir,
                jstring caFile) {
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setAssetRoots({toString(env, assetRoot)});
    files.setWritablePath(toString(env, writableDir));
    engine::HttpClient::instance().setCaFile(toString(env, caFile));
    if (nativeHost()) {
        return; // a new activity of the same process: the game goes on
    }
    nativeHost() = std::make_unique<NativeHost>();
    engine::HttpClient::instance().setBackend(std::make_unique<engine::CurlHttpBackend>());
    HostApi::setHost(&nativeHost()->requests);
    auto sound = std::make_unique<engine::DeferredAudioBackend>();
    nativeHost()->bridge.deferSound(sound.get(), [] {
        return std::make_unique<android_host::AndroidAudioBackend>(
            android_host::classBeside(BuildSettings::kHostClass, "AudioHost"));
    });
    engine::AudioEngine::instance().setBackend(std::move(sound));
    berry_native_init(env, activity);
    engine::Application::instance()->initGLContextAttrs();
}

jintArray nativeGlContextAttrs(JNIEnv* env, jclass) {
    const engine::GLContextAttrs attrs = engine::View::glContextAttrs();
    const jint values[] = {attrs.red,   attrs.green, attrs.blue,
                           attrs.alpha, attrs.depth, attrs.stencil};
    jintArray array = env->NewIntArray(6);
    if (array) {
        env->SetIntArrayRegion(array, 0, 6, values);
    }
    return array;
}

void nativeSurfaceCreated(JNIEnv*, jclass) {
    if (nativeHost()) {
        nativeHost()->bridge.surfaceCreated();
    }
}

void nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    if (nativeHost()) {
        nativeHost()->bridge.surfaceChanged(width, height);
    }
}

// Steps the game once per display refresh: 1 when the steps made a frame that shows
// something new (the surface is asked to render it), 0 when not, -1 once the game has ended.
// Waits inside when no step is due yet, so every refresh steps the game.
jint nativeStep(JNIEnv*, jclass) {
    if (!nativeHost()) {
        return 0;
    }
    for (;;) {
        const android_host::FrameResult result = nativeHost()->bridge.step(nowNanos());
        if (result.waitNanos <= 0) {
            return !result.running ? -1 : result.draw ? 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(result.waitNanos));
    }
}

// The surface's render callback: draws the frame the steps kept (or the scene as it stands).
void nativeDrawFrame(JNIEnv*, jclass) {
    if (nativeHost()) {
        nativeHost()->bridge.drawFrame();
    }
}

void nativeTouch(JNIEnv*, jclass, jint kind, jint pointerId, jfloat x, jfloat y) {
    if (nativeHost() && kind >= 0 && kind <= static_cast<int>(engine::TouchKind::Cancelled)) {
        nativeHost()->bridge.touch(static_cast<engine::TouchKind>(kind), pointerId, x, y);
    }
}

void nativeBackKey(JNIEnv*, jclass, jboolean pressed) {
    if (nativeHost()) {
        nativeHost()->bridge.backKey(pressed == JNI_TRUE);
    }
}

void nativePause(JNIEnv*, jclass) {
    if (nativeHost()) {
        nativeHost()->bridge.pause();
    }
}

void nativeResume(JNIEnv*, jclass) {
    if (nativeHost()) {
        nativeHost()->bridge.resume();
    }
}

template <typename Function>
JNINativeMethod method(const char* name, const char* signature, Function function) {
    return {const_cast<char*>(name), const_cast<char*>(signature),
            reinterpret_cast<void*>(function)};
}

} // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    JNIEnv* jni = static_cast<JNIEnv*>(env);
#ifdef __ANDROID__
    android_host::installLogcat();
#endif
    engine::JniHelper::instance().setBackend(std::make_unique<engine::JvmJniBackend>(vm));
    const std::string natives = android_host::classBeside(BuildSettings::kHostClass, "BerryNative");
    jclass cls = jni->FindClass(natives.c_str());
    if (!cls) {
        jni->ExceptionClear();
        return JNI_ERR;
    }
    const JNINativeMethod methods[] = {
        method("nativeInit",
               "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               nativeInit),
        method("nativeGlContextAttrs", "()[I", nativeGlContextAttrs),
        method("nativeSurfaceCreated", "()V", nativeSurfaceCreated),
        method("nativeSurfaceChanged", "(II)V", nativeSurfaceChanged),
        method("nativeStep", "()I", nativeStep),
        method("nativeDrawFrame", "()V", nativeDrawFrame),
        method("nativeTouch", "(IIFF)V", nativeTouch),
        method("nativeBackKey", "(Z)V", nativeBackKey),
        method("nativePause", "()V", nativePause),
        method("nativeResume", "()V", nativeResume),
    };
    const jint registered =
        jni->RegisterNatives(cls, methods, static_cast<jint>(sizeof methods / sizeof methods[0]));
    jni->DeleteLocalRef(cls);
    if (registered != JNI_OK) {
        jni->ExceptionClear();
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
