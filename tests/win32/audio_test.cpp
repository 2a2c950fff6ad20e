// waveOut playback. Under Wine on a machine without a sound device a clip
// must still take its playing time; a clip played synchronously has ended
// once the speech wait returns.
#include "platform/win32/win32_audio.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/speech_wait.h"
#include "wav_bytes.h"
#include "win_temp_dir.h"

namespace pelora {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        SetEnvironmentVariableA("PELORA_CLIP_LOG", nullptr);
        ASSERT_TRUE(dir.write("short.wav", test::clip_wav(300)));
        ASSERT_TRUE(dir.write("tiny.wav", test::clip_wav(50)));
        ASSERT_TRUE(dir.write("long.wav", test::clip_wav(2000)));
        ASSERT_TRUE(dir.write("garbage.wav", "RIFF....WAVEjunk"));
        ASSERT_TRUE(dir.write("empty.wav", test::riff(test::fmt_chunk(22050, 1, 16) +
                                                      test::chunk("data", ""))));
    }
    void TearDown() override { SetEnvironmentVariableA("PELORA_CLIP_LOG", nullptr); }

    Clip clip(const std::string& name, const std::string& file) const {
        return {name, dir.file(file)};
    }

    // steady_clock: under Wine GetTickCount moves in steps of about 16 ms.
    template <typename F>
    static long long elapsed_ms(F&& f) {
        auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start)
            .count();
    }

    // Plays the clips as the panel does, then waits as its next command would.
    static long long speak_ms(Win32AudioPlayer& player, const std::vector<Clip>& clips) {
        return elapsed_ms([&] {
            for (const Clip& c : clips) player.play(c);
            wait_for_speech();
        });
    }

    test::WinTempDir dir;
};

TEST_F(AudioTest, TheSpeechWaitReturnsWhenTheClipHasPlayed) {
    Win32AudioPlayer player;
    speak_ms(player, {clip("tiny", "tiny.wav")});  // the sound system's start is not timed
    for (int round = 0; round < 2; ++round) {
        auto ms = speak_ms(player, {clip("short", "short.wav")});
        EXPECT_GE(ms, 299) << "round " << round;
        EXPECT_LT(ms, 1000) << "round " << round;
    }
}

TEST_F(AudioTest, ASentencesClipsFollowEachOtherWithoutGaps) {
    Win32AudioPlayer player;
    speak_ms(player, {clip("tiny", "tiny.wav")});
    auto start = std::chrono::steady_clock::now();
    player.play(clip("short", "short.wav"));
    auto first_end = player.speech_end();
    for (int i = 0; i < 3; ++i) player.play(clip("short", "short.wav"));
    // Each clip begins where the one before ends.
    auto chained = std::chrono::duration_cast<std::chrono::milliseconds>(player.speech_end() - first_end).count();
    EXPECT_GE(chained, 899);
    EXPECT_LE(chained, 901);
    wait_for_speech();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_GE(ms, 1200);
    EXPECT_LT(ms, 1600);
}

TEST_F(AudioTest, ClipsWithNothingToPlayReturnAtOnce) {
    Win32AudioPlayer player;
    player.play(clip("tiny", "tiny.wav"));
    wait_for_speech();
    for (const Clip& c : {clip("absent", "absent.wav"), clip("garbage", "garbage.wav"),
                          clip("empty", "empty.wav"), clip(" ", " .wav"), Clip{"none", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(speak_ms(player, {c}), 100);
        EXPECT_LT(elapsed_ms([&] { player.play_async(c); }), 100);
    }
    EXPECT_EQ(player.clip_duration_ms(dir.file("absent.wav")), -1);
    EXPECT_EQ(player.clip_duration_ms(dir.file("garbage.wav")), -1);
}

// Why a clip was not heard, for the panel to say once.
TEST_F(AudioTest, SaysWhyAClipWasNotHeard) {
    Win32AudioPlayer player;
    player.play(clip("absent", "absent.wav"));
    EXPECT_EQ(player.fault(), AudioFault::missing_file);
    player.play(clip("garbage", "garbage.wav"));
    EXPECT_EQ(player.fault(), AudioFault::bad_file);
    player.play(Clip{"folder", dir.file("no-such-folder\\on.wav")});
    EXPECT_EQ(player.fault(), AudioFault::missing_folder);
    player.play(Clip{"none", ""});
    EXPECT_EQ(player.fault(), AudioFault::missing_file);
    // A clip that plays, or that takes its time on a machine without a
    // sound device, which is said as such.
    player.play(clip("tiny", "tiny.wav"));
    AudioFault played = player.fault();
    EXPECT_TRUE(played == AudioFault::none || (played == AudioFault::no_device && waveOutGetNumDevs() == 0));
}

TEST_F(AudioTest, ABackgroundClipDoesNotHoldTheNextOne) {
    Win32AudioPlayer player;
    speak_ms(player, {clip("tiny", "tiny.wav")});
    EXPECT_LT(elapsed_ms([&] { player.play_async(clip("help.wav", "long.wav")); }), 150);
    EXPECT_LT(elapsed_ms([] { wait_for_speech(); }), 100);  // not waited for
    auto ms = speak_ms(player, {clip("on", "short.wav")});
    EXPECT_GE(ms, 299);
    EXPECT_LT(ms, 1500);  // two seconds of help would have come first
}

TEST_F(AudioTest, TheDurationOfALargeFileComesFromItsDataChunk) {
    ASSERT_TRUE(dir.write("three.wav", test::clip_wav(3000)));
    Win32AudioPlayer player;
    EXPECT_EQ(player.clip_duration_ms(dir.file("three.wav")), 3000);
    EXPECT_EQ(player.clip_duration_ms(dir.file("short.wav")), 300);
}

TEST_F(AudioTest, TheClipLogGetsEveryNameAskedFor) {
    ASSERT_TRUE(dir.write("clips.log", "earlier\n"));
    SetEnvironmentVariableA("PELORA_CLIP_LOG", dir.file("clips.log").c_str());
    Win32AudioPlayer player;
    player.play(clip("on", "tiny.wav"));
    player.play_async(clip("help.wav", "tiny.wav"));
    player.play(clip(" ", " .wav"));
    player.play(clip("lsb.wav", "absent.wav"));
    EXPECT_EQ(dir.read("clips.log"), "earlier\non\nhelp.wav\n \nlsb.wav\n");
}

TEST_F(AudioTest, WithoutTheVariableNoLogIsWritten) {
    Win32AudioPlayer player;
    player.play(clip("on", "tiny.wav"));
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(dir.file("*.log").c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

}  // namespace
}  // namespace pelora
