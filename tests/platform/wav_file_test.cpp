/*
 * Checks that clips load with the right format and playing time, and that broken files are
 * refused. The WAV bytes are built by the test helpers in a scratch directory, then read back
 * through load_clip. sound_duration_ms is also tried alone on byte counts.
 */
#include "platform/sdl/wav_file.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WavFormat;

struct DurationCase {
    const char* name;
    WavFormat format;
    int ms;
};

const DurationCase durations[] = {
    {"espeak mono 16-bit", {22050, 1, 16, false}, 1440},
    {"short pause", {22050, 1, 16, false}, 100},
    {"8-bit stereo", {11025, 2, 8, false}, 500},
    {"cd stereo", {44100, 2, 16, false}, 250},
    {"sox extensible float", {22050, 1, 32, true}, 300},
};

TEST(WavFile, DecodedClipsKnowTheirPlayingTime) {
    TempDir dir;
    for (const DurationCase& c : durations) {
        SCOPED_TRACE(c.name);
        std::string file = dir.file("clip.wav");
        test::write_wav(file, c.ms, c.format);
        ClipSound sound;
        ASSERT_TRUE(load_clip(file, sound));
        // The helper cuts to whole frames, so a clip can be a little short: 11025 * 500 / 1000 =
        // 5512.5 becomes 5512.
        EXPECT_NEAR(sound.duration_ms, c.ms, 1);
        EXPECT_EQ(sound.format.freq, c.format.rate);
        EXPECT_EQ(sound.format.channels, c.format.channels);
        EXPECT_EQ(sound_duration_ms(sound.format, sound.samples.size()), sound.duration_ms);
    }
}

TEST(WavFile, DurationOfRawSamples) {
    SDL_AudioSpec mono16{};
    mono16.freq = 22050;
    mono16.format = AUDIO_S16SYS;
    mono16.channels = 1;
    EXPECT_EQ(sound_duration_ms(mono16, 44100), 1000);
    EXPECT_EQ(sound_duration_ms(mono16, 4410), 100);
    EXPECT_EQ(sound_duration_ms(mono16, 0), 0);
    SDL_AudioSpec stereo_float = mono16;
    stereo_float.format = AUDIO_F32SYS;
    stereo_float.channels = 2;
    stereo_float.freq = 48000;
    // Stereo float takes 8 bytes a frame, so these 192000 bytes are 24000 frames, half a second at
    // 48000.
    EXPECT_EQ(sound_duration_ms(stereo_float, 48000 * 8 / 2), 500);
    SDL_AudioSpec broken = mono16;
    // A rate of 0 must give 0 and not a division by zero.
    broken.freq = 0;
    EXPECT_EQ(sound_duration_ms(broken, 1000), 0);
}

TEST(WavFile, MissingAndMalformedFilesAreRejected) {
    TempDir dir;
    // The RIFF header takes 12 bytes and the format chunk's own header 8 more, so the cut at 30
    // leaves 10 of the 16 format bytes.
    std::string good = test::wav_bytes({}, 200);
    struct Bad {
        const char* name;
        // A std::string with its own length, since the contents include zero bytes.
        std::string bytes;
    } bad[] = {
        {"empty file", ""},
        {"text", "this is not a sound\n"},
        {"riff header only", good.substr(0, 12)},
        {"cut inside the format chunk", good.substr(0, 30)},
        {"wrong magic", "RIFX" + good.substr(4)},
        {"random bytes", std::string("\x52\x49\x46\x46\xff\xff\xff\xff\x57\x41\x56\x45\x00\x01", 14)},
    };
    ClipSound sound;
    EXPECT_FALSE(load_clip(dir.file("absent.wav"), sound));
    EXPECT_FALSE(load_clip(dir.path(), sound));  // a directory
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        std::string file = dir.file("bad.wav");
        test::write_bytes(file, b.bytes);
        EXPECT_FALSE(load_clip(file, sound));
    }
}

}  // namespace
}  // namespace pelora
