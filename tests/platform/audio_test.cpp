// Playback through SDL's dummy driver, which consumes samples in real time
// as a sound card does (a little faster, in fact), and with no driver at
// all. A clip played synchronously has ended once the speech wait returns.
#include "platform/sdl/sdl_audio.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/speech_wait.h"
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
        test::write_wav(wave("pause.wav"), 100);
        test::write_wav(wave("tiny.wav"), 20);
        test::write_wav(wave("long.wav"), 2000);
        test::write_wav(wave("other-rate.wav"), 100, test::WavFormat{44100, 2, 16, false});
        test::write_bytes(wave("garbage.wav"), "RIFF....WAVEjunk");
    }

    // Clip paths as the panel forms them, "\" separated.
    Clip clip(const std::string& name, const std::string& file) const {
        return {name, dir.path() + "\\" + file};
    }
    std::string wave(const std::string& file) const { return dir.file(file); }

    // Plays the clips as the panel does, then waits as its next command would.
    static long long speak_ms(SdlAudioPlayer& player, const std::vector<Clip>& clips) {
        return elapsed_ms([&] {
            for (const Clip& c : clips) player.play(c);
            wait_for_speech();
        });
    }

    // The device opens with the first clip that can be played; timed
    // clips come after it, so that they do not include the audio system's
    // start.
    void warm_up(SdlAudioPlayer& player) const { speak_ms(player, {clip("tiny", "tiny.wav")}); }

    template <typename F>
    static long long elapsed_ms(F&& f) {
        auto start = steady_clock::now();
        f();
        return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
    }

    test::TempDir dir;
    WaitSet waits;
};

TEST_F(AudioTest, TheSpeechWaitReturnsWhenTheClipHasPlayed) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    ASSERT_TRUE(player.has_device());
    EXPECT_LT(elapsed_ms([&] { player.play(clip("short", "short.wav")); }), 50);
    auto ms = elapsed_ms([] { wait_for_speech(); });
    EXPECT_GE(ms, 180);
    EXPECT_LT(ms, 400);
    // Played again from the decoded copy, with the same length; a clip in
    // another format is converted for the device and keeps its length.
    EXPECT_GE(speak_ms(player, {clip("short", "short.wav")}), 199);
    EXPECT_GE(speak_ms(player, {clip("other", "other-rate.wav")}), 99);
}

TEST_F(AudioTest, AClipsWordsFollowEachOtherWithoutGapsAndAPauseKeepsItsLength) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    auto start = steady_clock::now();
    player.play(clip("short", "short.wav"));
    auto first_end = player.speech_end();
    for (int i = 0; i < 4; ++i) player.play(clip("short", "short.wav"));
    // Each clip begins where the one before ends.
    auto chained = std::chrono::duration_cast<milliseconds>(player.speech_end() - first_end).count();
    EXPECT_GE(chained, 799);
    EXPECT_LE(chained, 801);
    wait_for_speech();
    auto five = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_GE(five, 1000);
    EXPECT_LT(five, 1400);  // a loaded machine starves the dummy driver's thread
    auto pause = speak_ms(player, {clip("delay", "pause.wav")});
    EXPECT_GE(pause, 100);
    EXPECT_LT(pause, 250);
}

TEST_F(AudioTest, ClipsThatCannotBePlayedReturnAtOnce) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    for (const char* file : {"absent.wav", "garbage.wav", " .wav"}) {
        SCOPED_TRACE(file);
        EXPECT_LT(speak_ms(player, {clip(file, file)}), 50);
        EXPECT_LT(elapsed_ms([&] { player.play_async(clip(file, file)); }), 50);
    }
}

TEST_F(AudioTest, TheNextClipCutsOffABackgroundClip) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    EXPECT_LT(elapsed_ms([&] { player.play_async(clip("help.wav", "long.wav")); }), 150);
    // Background clips are not waited for.
    EXPECT_LT(elapsed_ms([] { wait_for_speech(); }), 50);
    // Without the cut the short clip would wait behind two seconds of help.
    auto ms = speak_ms(player, {clip("on", "short.wav")});
    EXPECT_GE(ms, 195);
    EXPECT_LT(ms, 800);
}

TEST_F(AudioTest, TheDeviceClosesAfterASilenceAndOpensForTheNextClip) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    ASSERT_TRUE(player.has_device());
    ASSERT_TRUE(waits.next_alarm());
    // The event loop sleeps; the device's idle time passes.
    while (waits.next_alarm()) waits.wait(-1, std::nullopt);
    EXPECT_FALSE(player.has_device());
    auto ms = speak_ms(player, {clip("short", "short.wav")});
    EXPECT_TRUE(player.has_device());
    EXPECT_EQ(player.device_opens(), 2);
    EXPECT_GE(ms, 199);
    EXPECT_LT(ms, 400);
}

TEST_F(AudioTest, WithoutADeviceAClipStillTakesItsPlayingTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioPlayer player(waits);
    warm_up(player);
    EXPECT_FALSE(player.has_device());
    auto ms = speak_ms(player, {clip("delay", "short.wav"), clip("delay", "pause.wav")});
    EXPECT_GE(ms, 299);
    EXPECT_LT(ms, 500);
    EXPECT_LT(speak_ms(player, {clip("x", "absent.wav")}), 50);
    EXPECT_LT(elapsed_ms([&] { player.play_async(clip("help.wav", "long.wav")); }), 50);
}

TEST_F(AudioTest, APlayerLetsItsSpeechEndBeforeItGoes) {
    auto ms = elapsed_ms([&] {
        SdlAudioPlayer player(waits);
        player.play(clip("cfgnf", "short.wav"));
    });
    EXPECT_GE(ms, 199);
}

TEST_F(AudioTest, EveryClipAskedForIsLoggedByName) {
    std::string log = dir.file("clips.log");
    setenv("PELORA_CLIP_LOG", log.c_str(), 1);
    {
        SdlAudioPlayer player(waits);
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

// The speech wait's hook, with a watch standing in for the window's: one
// network event comes 300 ms into two seconds of speech.
class SpeechWaitHook : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        set_speech_watch([this](SpeechClock::time_point until) {
            WhileSpeaking what;
            auto event = started + milliseconds(300);
            if (!told && until > event) {
                std::this_thread::sleep_until(event);
                told = true;
                what.network = true;
                return what;
            }
            std::this_thread::sleep_until(until);
            return what;
        });
    }
    void TearDown() override {
        set_speech_watch({});
        set_speech_wait_hook({});
    }

    steady_clock::time_point started;
    bool told = false;
    std::vector<WhileSpeaking> heard;
};

TEST_F(SpeechWaitHook, HearsTheWaitBeginAndWhatComesAndActsAtOnce) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    steady_clock::time_point written{};
    set_speech_wait_hook([&](const WhileSpeaking& what) {
        heard.push_back(what);
        // A write the hook makes does not wait for the speech.
        if (what.network) {
            wait_for_speech();
            written = steady_clock::now();
        }
        return SpeechWaitAction::keep_waiting;
    });
    started = steady_clock::now();
    player.play(clip("long", "long.wav"));
    auto speech_end = player.speech_end();
    wait_for_speech();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].network || heard[0].key_pressed);
    EXPECT_TRUE(heard[1].network);
    EXPECT_LT(written, speech_end);
    // The speech was waited for to its end.
    EXPECT_GE(steady_clock::now(), speech_end);
}

TEST_F(SpeechWaitHook, MayEndTheSpeech) {
    SdlAudioPlayer player(waits);
    warm_up(player);
    set_speech_wait_hook([&](const WhileSpeaking& what) {
        heard.push_back(what);
        return what.network ? SpeechWaitAction::end_speech : SpeechWaitAction::keep_waiting;
    });
    started = steady_clock::now();
    player.play(clip("long", "long.wav"));
    player.play(clip("short", "short.wav"));
    auto speech_end = player.speech_end();
    wait_for_speech();
    EXPECT_LT(steady_clock::now(), speech_end);
    EXPECT_EQ(heard.size(), 2u);
    // What was dropped is not waited for again.
    auto after = steady_clock::now();
    wait_for_speech();
    EXPECT_LE(player.speech_end(), after);
}

}  // namespace
}  // namespace pelora
