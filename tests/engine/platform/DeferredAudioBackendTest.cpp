/*
 * Checks a DeferredAudioBackend, which takes audio calls before there is a device and settles them
 * when attach() delivers one. Each case makes its early calls, attaches a recording device and
 * compares what that device heard with the expected words. Music state is carried over to the
 * device, while effects asked for early are dropped; after attaching, calls go straight through.
 */
#include "engine/platform/DeferredAudioBackend.h"

#include "engine/platform/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::AudioCall;
using engine::DeferredAudioBackend;
using engine::RecordingAudioBackend;

namespace {

// What the device heard, a word per call: "playMusic:a.mp3:loop", "pauseMusic", ...
std::vector<std::string> heard(const RecordingAudioBackend& device) {
    // Only a played track, an effect and a music volume carry details; other calls are their bare
    // kind name, and an effect's volume is left out.
    std::vector<std::string> words;
    for (const AudioCall& call : device.calls()) {
        std::string word = engine::audioCallKindName(call.kind);
        if (call.kind == AudioCall::Kind::PlayMusic) {
            word += ":" + call.file + (call.loop ? ":loop" : ":once");
        } else if (call.kind == AudioCall::Kind::MusicVolume) {
            // Volume as a whole percentage, cut off by the cast: 0.5 becomes 50.
            word += ":" + std::to_string(static_cast<int>(call.volume * 100));
        } else if (call.kind == AudioCall::Kind::PlayEffect) {
            word += ":" + call.file;
        }
        words.push_back(word);
    }
    return words;
}

// The calls made before attaching, and all that the device may hear during attach().
struct BeforeTheDevice {
    const char* name;
    std::function<void(DeferredAudioBackend&)> asked;
    std::vector<std::string> deviceHears;
};

} // namespace

TEST(DeferredAudioBackendTest, MusicAskedForEarlyStartsWhenTheDeviceAnswersAndEffectsAreDropped) {
    const std::vector<BeforeTheDevice> cases = {
        {"nothing", [](DeferredAudioBackend&) {}, {}},
        {"effects only",
         [](DeferredAudioBackend& a) {
             a.playEffectAsset("jump.mp3", "/r/jump.mp3", 1.0f);
             a.stopAllEffects();
         },
         {}},
        {"music and an effect",
         [](DeferredAudioBackend& a) {
             a.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
             a.playEffectAsset("jump.mp3", "/r/jump.mp3", 1.0f);
         },
         {"playMusic:bg.mp3:loop"}},
        {"the last track wins, with its volume",
         [](DeferredAudioBackend& a) {
             a.playMusicAsset("menu.mp3", "/r/menu.mp3", true);
             // The volume outlives the change of track and reaches the device before the music
             // starts, so the track begins at the right level. "menu.mp3" is never heard of.
             a.setMusicVolume(0.5f);
             a.playMusicAsset("level.mp3", "/r/level.mp3", false);
         },
         {"musicVolume:50", "playMusic:level.mp3:once"}},
        {"paused stays paused",
         [](DeferredAudioBackend& a) {
             a.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
             a.pauseMusic();
         },
         {"playMusic:bg.mp3:loop", "pauseMusic"}},
        {"paused then resumed plays",
         [](DeferredAudioBackend& a) {
             // The device gets the resulting state, not the history, so a pause and its resume
             // cancel out.
             a.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
             a.pauseMusic();
             a.resumeMusic();
         },
         {"playMusic:bg.mp3:loop"}},
        {"stopped is silent, a pause before any music too",
         [](DeferredAudioBackend& a) {
             // Stopping forgets the track, which leaves the later pause nothing to act on.
             a.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
             a.stopMusic();
             a.pauseMusic();
         },
         {}},
        {"a new track after a pause plays",
         [](DeferredAudioBackend& a) {
             a.playMusicAsset("menu.mp3", "/r/menu.mp3", true);
             a.pauseMusic();
             // Starting a track clears the earlier pause, so no pauseMusic follows it.
             a.playMusicAsset("level.mp3", "/r/level.mp3", true);
         },
         {"playMusic:level.mp3:loop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredAudioBackend audio;
        c.asked(audio);
        auto device = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, since attach() receives ownership; it stays valid as long as the
        // backend keeps the device.
        RecordingAudioBackend& hears = *device;
        audio.attach(std::move(device));
        EXPECT_EQ(heard(hears), c.deviceHears);

        // From now on every call passes straight on.
        hears.clearCalls();
        audio.playEffectAsset("coin.mp3", "/r/coin.mp3", 0.5f);
        // Passed on even in the cases where no music is playing.
        audio.stopMusic();
        EXPECT_EQ(heard(hears), (std::vector<std::string>{"playEffect:coin.mp3", "stopMusic"}));
    }
}

TEST(DeferredAudioBackendTest, NoDeviceStaysSilentForGood) {
    DeferredAudioBackend audio;
    audio.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
    // A null device is an answer too: attached() turns true, and the calls below must cope with
    // having no device behind them.
    audio.attach(nullptr);
    EXPECT_TRUE(audio.attached());
    // Nothing is kept for a device that will never come.
    audio.playMusicAsset("bg.mp3", "/r/bg.mp3", true);
    audio.setMusicVolume(0.5f);
    audio.playEffectAsset("jump.mp3", "/r/jump.mp3", 1.0f);
    audio.pauseMusic();
    audio.stopAllEffects();
}
