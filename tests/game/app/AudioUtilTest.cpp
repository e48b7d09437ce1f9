/*
 * Checks which calls AudioUtil makes on the audio engine: a looping request becomes music, any
 * other an effect, and the stored mute switch silences playing, pausing and resuming but not
 * stopping. The fixture installs a backend that records calls instead of making sound, and the
 * tests read back its call list and music state. File roots, search paths, writable folder and
 * backend belong to the whole process, so they are set before each test and replaced afterwards.
 */
#include "game/app/AudioUtil.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using engine::AudioCall;
using Kind = engine::AudioCall::Kind;
using State = engine::RecordingAudioBackend::MusicState;

namespace {

// The game's real sound files on a recorder, with a fresh key-value store per test.
class AudioUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::instance();
        // The old roots and paths are saved before they are overwritten, so TearDown can restore
        // them.
        previousRoots_ = files.assetRoots();
        previousSearchPaths_ = files.searchPaths();
        files.setAssetRoots({std::string(BERRY_SOURCE_DIR) + "/assets"});
        files.setSearchPaths({"res"});

        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/berry-audio-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        files.setWritablePath(dir_ + "/");

        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The plain pointer is taken before the move, which leaves backend empty. It may be used
        // only as long as the engine keeps the recorder, so not after TearDown has replaced the
        // backend.
        recorder_ = backend.get();
        engine::AudioEngine::instance().setBackend(std::move(backend));
    }

    void TearDown() override {
        engine::AudioEngine::instance().setBackend(nullptr);
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetRoots(previousRoots_);
        files.setSearchPaths(previousSearchPaths_);
        files.setWritablePath("");
        std::filesystem::remove_all(dir_);
        // Reloading after the folder is gone drops the mute switch from memory, so it cannot carry
        // over into the next test.
        engine::KeyValueStore::instance().reload();
    }

    static void setMuted(bool muted) {
        // True under this key means silence, although the name could suggest the opposite.
        engine::KeyValueStore::instance().setBoolForKey("sound_switch", muted);
    }

    // Reduces the recorded calls to their kinds, in order, so that a whole sequence can be checked
    // with one comparison.
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const AudioCall& call : recorder_->calls()) {
            out.push_back(call.kind);
        }
        return out;
    }

    engine::RecordingAudioBackend* recorder_ = nullptr;

private:
    std::string dir_;
    std::vector<std::string> previousRoots_;
    std::vector<std::string> previousSearchPaths_;
};

TEST_F(AudioUtilTest, EverySoundFileOfTheGameIsFoundAndPlaysAsAnEffectAtFullVolume) {
    const char* effects[] = {"sound/button.mp3", "sound/jump.mp3", "sound/coin.mp3",
                             "sound/star.mp3",   "sound/life.mp3", "sound/addlife.mp3",
                             "sound/block.mp3",  "sound/hit.mp3",  "sound/losealife.mp3",
                             "sound/dead.mp3",   "sound/win.mp3"};
    for (const char* file : effects) {
        // Clearing here makes the count below cover one file alone.
        recorder_->clearCalls();
        AudioUtil::playSound(file, false);
        ASSERT_EQ(recorder_->calls().size(), 1u) << file;
        const AudioCall& call = recorder_->calls()[0];
        EXPECT_EQ(call.kind, Kind::PlayEffect) << file;
        EXPECT_EQ(call.file, file);
        EXPECT_FLOAT_EQ(call.volume, 1.0f) << file;
    }
    // None of the effects may have started the music.
    EXPECT_EQ(recorder_->musicState(), State::Stopped);
}

TEST_F(AudioUtilTest, ALoopingRequestStartsTheMusicAndThenTurnsItDown) {
    AudioUtil::playSound("sound/bg.mp3", true);

    // The order matters to this check: the volume is set after the music has started.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::PlayMusic, Kind::MusicVolume}));
    EXPECT_EQ(recorder_->musicFile(), "sound/bg.mp3");
    EXPECT_TRUE(recorder_->musicLoops());
    EXPECT_EQ(recorder_->musicState(), State::Playing);
    EXPECT_FLOAT_EQ(recorder_->musicVolume(), 0.1f);
}

TEST_F(AudioUtilTest, MutedPlaysNothingAndLeavesTheMusicAlone) {
    setMuted(true);
    AudioUtil::playSound("sound/bg.mp3", true);
    AudioUtil::playSound("sound/jump.mp3", false);
    // Pausing and resuming are dropped too while muted, not just new sounds.
    AudioUtil::pauseSound();
    AudioUtil::resumeSound();
    EXPECT_TRUE(recorder_->calls().empty());
}

TEST_F(AudioUtilTest, StopAllSoundStopsEffectsThenMusicWhateverTheSwitch) {
    // Stopping has to work in both positions, or music that was playing when the player mutes the
    // game could not be ended.
    for (bool muted : {false, true}) {
        setMuted(muted);
        recorder_->clearCalls();
        AudioUtil::stopAllSound();
        EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::StopAllEffects, Kind::StopMusic}))
            << "muted " << muted;
    }
}

TEST_F(AudioUtilTest, PauseAndResumeTouchOnlyTheMusic) {
    AudioUtil::playSound("sound/bg.mp3", true);
    AudioUtil::playSound("sound/coin.mp3", false);
    // Forgets the two calls that set the scene, so the list below holds just the pause and the
    // resume.
    recorder_->clearCalls();

    AudioUtil::pauseSound();
    EXPECT_EQ(recorder_->musicState(), State::Paused);
    AudioUtil::resumeSound();
    EXPECT_EQ(recorder_->musicState(), State::Playing);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::PauseMusic, Kind::ResumeMusic}));
}

// The main menu toggles the switch while the game runs: the next call must see it.
TEST_F(AudioUtilTest, TheSwitchIsReadOnEveryCall) {
    AudioUtil::playSound("sound/bg.mp3", true);
    setMuted(true);
    // Stopping works although the switch is already on, which puts the music in the Stopped state
    // checked below.
    AudioUtil::stopAllSound();
    recorder_->clearCalls();

    AudioUtil::resumeSound();
    AudioUtil::playSound("sound/button.mp3", false);
    EXPECT_TRUE(recorder_->calls().empty());
    EXPECT_EQ(recorder_->musicState(), State::Stopped);

    // The call list is still empty at this point, so the three kinds below come from the two
    // requests made after unmuting.
    setMuted(false);
    AudioUtil::playSound("sound/button.mp3", false);
    AudioUtil::playSound("sound/bg.mp3", true);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::PlayEffect, Kind::PlayMusic, Kind::MusicVolume}));
    EXPECT_EQ(recorder_->musicState(), State::Playing);
}

} // namespace
