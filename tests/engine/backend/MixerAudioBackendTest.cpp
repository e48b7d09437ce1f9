// SDL2_mixer on SDL's dummy sound driver: a real mixer with no sound card behind it.
#include "engine/backend/MixerAudioBackend.h"
#include "BackendTestSupport.h"

#include <cstdlib>
#include <string>

using backendtest::LogCapture;

namespace {

// Built from the source directory the build passes in, so the tests run from any working
// directory.
const std::string kTone = std::string(BERRY_SOURCE_DIR) + "/tests/engine/backend/data/tone.mp3";

TEST(MixerAudioBackendTest, MusicChannelPlaysLoopsPausesAndStops) {
    // SDL reads the variable when audio is initialised, so it must be set before open(). The 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::MixerAudioBackend::open();
    ASSERT_TRUE(audio);
    audio->playMusic(kTone, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->setMusicVolume(0.5f);
    // Passing -1 asks for the volume without changing it. MIX_MAX_VOLUME is 128, so 0.5 gives 64,
    // and the 3 below is held to 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->setMusicVolume(3);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio->pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio->resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio->playMusic(kTone, false); // replaces the track
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Effects play on mixer channels and music on its own stream, so stopping all the effects must
// leave the music running.
TEST(MixerAudioBackendTest, EffectsOverlapAndStopTogether) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::MixerAudioBackend::open();
    ASSERT_TRUE(audio);
    audio->playMusic(kTone, true);
    for (int i = 0; i < 3; ++i) {
        audio->playEffect(kTone, 0.25f);
    }
    // With -1 this counts the channels playing: the same file started three times takes three.
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST(MixerAudioBackendTest, UnplayableFilesAreReportedOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::MixerAudioBackend::open();
    ASSERT_TRUE(audio);
    // Capturing starts after open(), so only lines about the files are counted. Three bad requests
    // give two lines, because the repeated effect is reported the first time only.
    LogCapture log;
    audio->playEffect("/no/such/effect.mp3", 1);
    audio->playEffect("/no/such/effect.mp3", 1);
    audio->playMusic("/no/such/music.mp3", true);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("effect.mp3"), std::string::npos);
    EXPECT_NE(log.lines[1].find("music.mp3"), std::string::npos);
    EXPECT_FALSE(Mix_PlayingMusic());
}

// No device, or no mixer library to load: the game runs silent after one line saying why.
TEST(MixerAudioBackendTest, NoSoundDeviceOrMixerMeansSilenceAndOneLogLine) {
    struct Case {
        const char* driver;
        std::string library;
        const char* why;
    };
    // Each case breaks one thing and keeps the other good, so the logged reason can be told apart.
    for (const Case& c : {Case{"no-such-driver", engine::MixerApi::kLibrary, "no sound device"},
                          Case{"dummy", "libno-such-mixer.so.0", "libno-such-mixer.so.0"}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        LogCapture log;
        EXPECT_FALSE(engine::MixerAudioBackend::open(c.library)) << c.why;
        // Put back before the assertion that may leave the test, and needed by the last open()
        // below.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(log.lines.size(), 1u) << c.why;
        EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("running silent"), std::string::npos) << log.lines[0];
    }
    // What failed left nothing behind: the mixer still opens.
    EXPECT_TRUE(engine::MixerAudioBackend::open());
}

} // namespace
