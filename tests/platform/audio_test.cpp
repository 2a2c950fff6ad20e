// Playback through SDL's dummy driver, which consumes samples in real time
// as a sound card does, and with no driver at all.
#include "platform/sdl/sdl_audio.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("PELORA_CLIP_LOG");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::write_wav(wave("short.wav"), 200);
        test::write_wav(wave("tiny.wav"), 20);
        test::write_wav(wave("long.wav"), 2000);
        test::write_bytes(wave("garbage.wav"), "RIFF....WAVEjunk");
    }

    // Clip paths as the panel forms them, "\" separated.
    Clip clip(const std::string& name, const std::string& file) const {
        return {name, dir.path() + "\\" + file};
    }
    std::string wave(const std::string& file) const { return dir.file(file); }

    // The device opens with the first clip that can be played; timed
    // clips come after it, so that they do not include the audio system's
    // start.
    void warm_up(SdlAudioPlayer& player) const { player.play(clip("tiny", "tiny.wav")); }

    template <typename F>
    static long long elapsed_ms(F&& f) {
        auto start = steady_clock::now();
        f();
        return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
    }

    test::TempDir dir;
};

TEST_F(AudioTest, PlayReturnsWhenTheClipHasPlayed) {
    SdlAudioPlayer player;
    warm_up(player);
    auto ms = elapsed_ms([&] { player.play(clip("short", "short.wav")); });
    ASSERT_TRUE(player.has_device());
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 500);
    // Played again from the decoded copy, with the same length.
    ms = elapsed_ms([&] { player.play(clip("short", "short.wav")); });
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 500);
}

TEST_F(AudioTest, ClipsThatCannotBePlayedReturnAtOnce) {
    SdlAudioPlayer player;
    warm_up(player);
    for (const char* file : {"absent.wav", "garbage.wav", " .wav"}) {
        SCOPED_TRACE(file);
        EXPECT_LT(elapsed_ms([&] { player.play(clip(file, file)); }), 50);
        EXPECT_LT(elapsed_ms([&] { player.play_async(clip(file, file)); }), 50);
    }
}

TEST_F(AudioTest, TheNextClipCutsOffABackgroundClip) {
    SdlAudioPlayer player;
    warm_up(player);
    EXPECT_LT(elapsed_ms([&] { player.play_async(clip("help.wav", "long.wav")); }), 150);
    // Without the cut the short clip would wait behind two seconds of help.
    auto ms = elapsed_ms([&] { player.play(clip("on", "short.wav")); });
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 800);
}

TEST_F(AudioTest, WithoutADeviceAClipStillTakesItsPlayingTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioPlayer player;
    warm_up(player);
    EXPECT_FALSE(player.has_device());
    auto ms = elapsed_ms([&] { player.play(clip("delay", "short.wav")); });
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 500);
    EXPECT_LT(elapsed_ms([&] { player.play(clip("x", "absent.wav")); }), 50);
    EXPECT_LT(elapsed_ms([&] { player.play_async(clip("help.wav", "long.wav")); }), 50);
}

TEST_F(AudioTest, EveryClipAskedForIsLoggedByName) {
    std::string log = dir.file("clips.log");
    setenv("PELORA_CLIP_LOG", log.c_str(), 1);
    {
        SdlAudioPlayer player;
        player.play(clip("on", "short.wav"));
        player.play(clip("lsb.wav", "absent.wav"));
        player.play_async(clip("help.wav", "long.wav"));
        player.play(clip("delay", "garbage.wav"));
    }
    unsetenv("PELORA_CLIP_LOG");
    std::ifstream in(log, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "on\nlsb.wav\nhelp.wav\ndelay\n");
}

}  // namespace
}  // namespace pelora
