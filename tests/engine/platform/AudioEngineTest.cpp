/*
 * Drives the shared AudioEngine against a recording backend and compares what was asked for with
 * what reached the backend. The fixture builds a temporary asset folder, points FileUtils at it
 * and installs the recorder; the tests then call the engine and read the recorder through a raw
 * pointer. File names are resolved through FileUtils before a play call is recorded, so the asset
 * setup must come before the first play. The engine and FileUtils outlive a single test, which is
 * why TearDown resets both.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingAudioBackend.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::AudioCall;
using engine::AudioEngine;
using engine::FileUtils;
using engine::RecordingAudioBackend;
using Kind = engine::AudioCall::Kind;
using State = engine::RecordingAudioBackend::MusicState;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The contents are plain words, not audio data; the tests need the files only to exist, so
        // that their names resolve.
        assets_.file("res/sound/bg.mp3", "music");
        assets_.file("res/sound/jump.mp3", "effect");
        FileUtils::instance().setAssetRoots({assets_.path()});
        FileUtils::instance().setSearchPaths({"res"});
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer has to be taken before the move, since afterwards the local unique_ptr
        // is null. The engine side owns the recorder, so recorder_ must not be used once a test
        // has installed another backend.
        recorder_ = backend.get();
        audio().setBackend(std::move(backend));
    }
    void TearDown() override {
        // Takes the recorder out while the asset folder still exists: assets_ is a fixture member
        // and is destroyed only after TearDown has run.
        audio().setBackend(nullptr);
        FileUtils::instance().setAssetRoots({});
        FileUtils::instance().setSearchPaths({});
    }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    // The path FileUtils should find for a name: the temporary root, then the search path "res",
    // then the name as the caller wrote it.
    std::string asset(const std::string& name) const { return assets_.path() + "/res/" + name; }

    testsupport::TempDir assets_;
    RecordingAudioBackend* recorder_ = nullptr;
};

} // namespace

TEST_F(AudioEngineTest, RecordsEveryCallInOrderAndTellsTheListener) {
    std::vector<std::string> heard;
    // The listener captures heard by reference, and both live until the end of the test body. It
    // gets its own copy of the sequence, so the listener and the stored calls are checked
    // independently.
    recorder_->setListener([&heard](const AudioCall& call) {
        heard.push_back(std::string(engine::audioCallKindName(call.kind)) + " " + call.file);
    });
    audio().playBackgroundMusic("sound/bg.mp3", true);
    audio().playEffect("sound/jump.mp3");
    audio().playEffect("sound/jump.mp3", 0.5f);
    audio().setBackgroundMusicVolume(0.25f);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();

    const std::vector<AudioCall>& calls = recorder_->calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].kind, Kind::PlayMusic);
    EXPECT_EQ(calls[0].file, "sound/bg.mp3");
    // A recorded call carries both forms of the name: file is what the caller passed, path is
    // where the lookup found it.
    EXPECT_EQ(calls[0].path, asset("sound/bg.mp3"));
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, Kind::PlayEffect);
    EXPECT_EQ(calls[1].path, asset("sound/jump.mp3"));
    // An effect played without a volume argument is recorded at full volume.
    EXPECT_FLOAT_EQ(calls[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.5f);
    EXPECT_EQ(calls[3].kind, Kind::MusicVolume);
    EXPECT_FLOAT_EQ(calls[3].volume, 0.25f);
    EXPECT_EQ(calls[7].kind, Kind::StopMusic);
    // Calls that concern no file still go through the same kind, space, file format, so their
    // entries end in a space.
    const std::vector<std::string> expected{"playMusic sound/bg.mp3",
                                            "playEffect sound/jump.mp3",
                                            "playEffect sound/jump.mp3",
                                            "musicVolume ",
                                            "pauseMusic ",
                                            "resumeMusic ",
                                            "stopAllEffects ",
                                            "stopMusic "};
    EXPECT_EQ(heard, expected);
}

// A recorder in front of the real backend: what sounds is exactly what is recorded.
TEST_F(AudioEngineTest, ARecorderInFrontPassesEveryCallOn) {
    auto inner = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* played = inner.get();
    // The front recorder takes ownership of the inner one, so the raw pointer to each is fetched
    // before its unique_ptr is moved. Both stay valid while front is the installed backend, which
    // holds up to the end of the comparison.
    auto front = std::make_unique<RecordingAudioBackend>(std::move(inner));
    RecordingAudioBackend* recorded = front.get();
    audio().setBackend(std::move(front));
    audio().playBackgroundMusic("sound/bg.mp3", false);
    audio().playEffect("sound/jump.mp3", 0.5f);
    audio().setBackgroundMusicVolume(0.25f);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();
    // Flattens each call into one string with all the compared fields, so that a mismatch prints
    // readable text and a lost path, loop flag or volume counts as a difference.
    const auto text = [](const RecordingAudioBackend& backend) {
        std::vector<std::string> out;
        for (const AudioCall& c : backend.calls()) {
            out.push_back(std::string(engine::audioCallKindName(c.kind)) + " " + c.file + " " +
                          c.path + " " + std::to_string(c.loop) + " " + std::to_string(c.volume));
        }
        return out;
    };
    EXPECT_EQ(text(*played), text(*recorded));
    // Two empty lists would also be equal, so the count proves that the seven calls really
    // arrived.
    EXPECT_EQ(played->calls().size(), 7u);
}

TEST_F(AudioEngineTest, MusicChannelStateFollowsTheCalls) {
    struct Step {
        std::function<void()> call;
        State state;
    };
    // Each row starts from the state the row above left behind, so the order matters. Pause and
    // resume must not start a channel: before the first play and after a stop it remains Stopped.
    // Pausing twice stays Paused, and resuming while playing stays Playing.
    const Step steps[] = {
        {[] { audio().pauseBackgroundMusic(); }, State::Stopped},
        {[] { audio().resumeBackgroundMusic(); }, State::Stopped},
        {[] { audio().playBackgroundMusic("sound/bg.mp3", false); }, State::Playing},
        {[] { audio().resumeBackgroundMusic(); }, State::Playing},
        {[] { audio().pauseBackgroundMusic(); }, State::Paused},
        {[] { audio().pauseBackgroundMusic(); }, State::Paused},
        {[] { audio().resumeBackgroundMusic(); }, State::Playing},
        {[] { audio().stopBackgroundMusic(); }, State::Stopped},
        {[] { audio().resumeBackgroundMusic(); }, State::Stopped},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(recorder_->musicState(), step.state) << "step " << index++;
    }
    // Stopping changes the state but keeps the last file and its loop flag readable.
    EXPECT_EQ(recorder_->musicFile(), "sound/bg.mp3");
    EXPECT_FALSE(recorder_->musicLoops());
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    // Pairs of input and expected volume. NaN compares false with everything, so a clamp built on
    // comparisons alone can let it through; here it must become 0. The value 0.3 shows that
    // volumes already in range are left as they are.
    const float cases[][2] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        audio().setBackgroundMusicVolume(c[0]);
        EXPECT_FLOAT_EQ(recorder_->musicVolume(), c[1]) << c[0];
        audio().playEffect("sound/jump.mp3", c[0]);
        EXPECT_FLOAT_EQ(recorder_->calls().back().volume, c[1]) << c[0];
    }
}

TEST_F(AudioEngineTest, MissingFileIsLoggedOnceAndNotPlayed) {
    // The service reports a name once per process: fresh names keep repeated runs honest.
    static int run = 0;
    // Both names use the same run number; the increment happens in the second line, after the
    // first name has been built.
    const std::string music = "sound/gone_music" + std::to_string(run) + ".mp3";
    const std::string effect = "sound/gone_effect" + std::to_string(run++) + ".mp3";
    testsupport::LogCapture log;
    audio().playBackgroundMusic("sound/bg.mp3", true);
    audio().playBackgroundMusic(music, true);
    audio().playEffect(effect);
    audio().playEffect(effect);
    audio().playBackgroundMusic(music, false);

    // Only the opening play of the existing file reaches the backend. A request for missing music
    // must not stop or replace the music already playing.
    ASSERT_EQ(recorder_->calls().size(), 1u);
    EXPECT_EQ(recorder_->musicState(), State::Playing);
    EXPECT_EQ(recorder_->musicFile(), "sound/bg.mp3");
    // Four failed plays give two lines, one for each name, in the order the names were first asked
    // for.
    const std::vector<std::string> expected{"audio: missing file " + music,
                                            "audio: missing file " + effect};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(AudioEngineTest, WithoutABackendEverythingIsSilent) {
    audio().setBackend(nullptr);
    testsupport::LogCapture log;
    audio().playBackgroundMusic("sound/bg.mp3", true);
    // This file does not exist either, yet nothing may be logged: without a backend a missing file
    // is not reported.
    audio().playEffect("sound/none.mp3");
    audio().pauseBackgroundMusic();
    audio().setBackgroundMusicVolume(0.5f);
    audio().stopAllEffects();
    EXPECT_TRUE(log.lines.empty());
}
