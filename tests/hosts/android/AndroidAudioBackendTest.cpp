/*
 * Checks which Java calls the Android audio backend makes, using C++ handlers registered in place
 * of the Java methods. Each case routes one method and signature, runs one call on a new backend
 * and compares the arguments that arrived. A second test covers how a class name is placed in the
 * host activity's package.
 */
#include "hosts/android/AndroidAudioBackend.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/RoutingJniBackend.h"
#include "hosts/android/ClassPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using android_host::AndroidAudioBackend;

constexpr const char* kAudioClass = "com/example/game/AudioHost";

// Every call of the backend must reach its Java method with a signature the engine's Jni
// support accepts for its arguments: a mismatch would be refused and the game left silent.
TEST(AndroidAudioBackendTest, EveryCallReachesItsJavaMethodWithItsArguments) {
    struct Case {
        std::function<void(AndroidAudioBackend&)> call;
        std::string method;
        std::string signature;
        engine::JniArgs args;
    };
    const std::string song = "/data/assets/res/sound/bg.mp3";
    // Volumes cross as whole thousandths, clamped to 0 to 1000: 0.25 arrives as 250, 7.0 as 1000
    // and -1.0 as 0. The bool of playMusic crosses as 1 or 0.
    const Case cases[] = {
        {[&](AndroidAudioBackend& a) { a.playMusic(song, true); },
         "playMusic",
         "(Ljava/lang/String;I)V",
         {song, 1}},
        {[&](AndroidAudioBackend& a) { a.playMusic(song, false); },
         "playMusic",
         "(Ljava/lang/String;I)V",
         {song, 0}},
        {[](AndroidAudioBackend& a) { a.stopMusic(); }, "stopMusic", "()V", {}},
        {[](AndroidAudioBackend& a) { a.pauseMusic(); }, "pauseMusic", "()V", {}},
        {[](AndroidAudioBackend& a) { a.resumeMusic(); }, "resumeMusic", "()V", {}},
        {[](AndroidAudioBackend& a) { a.setMusicVolume(0.25f); }, "setMusicVolume", "(I)V", {250}},
        {[](AndroidAudioBackend& a) { a.setMusicVolume(7.0f); }, "setMusicVolume", "(I)V", {1000}},
        {[&](AndroidAudioBackend& a) { a.playEffect(song, 0.5f); },
         "playEffect",
         "(Ljava/lang/String;I)V",
         {song, 500}},
        {[&](AndroidAudioBackend& a) { a.playEffect(song, -1.0f); },
         "playEffect",
         "(Ljava/lang/String;I)V",
         {song, 0}},
        {[](AndroidAudioBackend& a) { a.stopAllEffects(); }, "stopAllEffects", "()V", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto routes = std::make_unique<engine::RoutingJniBackend>();
        std::vector<engine::JniArgs> received;
        routes->route(kAudioClass, c.method, c.signature,
                      [&](const engine::JniArgs& args) { received.push_back(args); });
        // setBackend hands back the backend it replaces, which is kept to be put back after the
        // call.
        auto previous = engine::JniHelper::instance().setBackend(std::move(routes));
        AndroidAudioBackend backend(kAudioClass);
        c.call(backend);
        // Restored before the checks, because a failing ASSERT_EQ returns from the test and would
        // leave a route installed that refers to the destroyed vector.
        engine::JniHelper::instance().setBackend(std::move(previous));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], c.args);
    }
}

TEST(AndroidAudioBackendTest, JavaClassesSitInTheHostActivitysPackage) {
    // What follows the last slash is replaced; a name without a slash has no package, so the class
    // comes back bare.
    EXPECT_EQ(android_host::classBeside("com/berryrun/game/AppActivity", "AudioHost"),
              "com/berryrun/game/AudioHost");
    EXPECT_EQ(android_host::classBeside("AppActivity", "BerryNative"), "BerryNative");
}

} // namespace
