// The Windows back end's pure pieces: COM device names and the playing
// time of a WAV file read from its chunks. Built for Windows and natively.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/port_name.h"
#include "platform/win32/wav_info.h"
#include "wav_bytes.h"

namespace pelora {
namespace {

using test::chunk;
using test::data_chunk;
using test::fmt_chunk;
using test::le;
using test::riff;

// Runs hand-made inputs through the port naming and the WAV reading and compares the results with
// figures worked out beforehand. wav_cases() assembles RIFF files from the chunk builders, and the
// first duration test feeds them to wav_duration_ms together with a file size. That size travels
// apart from the bytes, so a prefix can stand for a longer file. The last test hands similar bytes
// to wav_layout and checks where the format and the samples begin.
TEST(ComDeviceName, PortsAboveNineUseTheDeviceNamespace) {
    struct Case {
        int port;
        const char* name;
    } cases[] = {
        {1, "COM1"},          {3, "COM3"},           {9, "COM9"},
        {10, "\\\\.\\COM10"}, {12, "\\\\.\\COM12"},  {256, "\\\\.\\COM256"},
        {0, ""},              {-3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(com_device_name(c.port), c.name) << c.port;
}

// An expected 0 is a valid result, for a playable file without samples; -1 means refusal.
struct WavCase {
    const char* what;
    std::string bytes;
    long long file_size;  // -1: the size of bytes
    int ms;               // -1: not a playable WAV
};

std::vector<WavCase> wav_cases() {
    std::string list = chunk("LIST", std::string(26, 'i'));
    std::string odd = chunk("junk", "abc");  // three bytes and a pad byte
    std::string fmt = fmt_chunk(22050, 1, 16);
    // 250 ms at 22050 Hz is 5512.5 frames, cut to 5512, or 11024 bytes. At 44100 bytes a second
    // that is 249.98 ms, so the expected 250 needs rounding to the nearest millisecond.
    std::string data = data_chunk(22050, 1, 16, 250);
    // A format chunk whose byte rate field is 0.
    std::string no_rate = fmt;
    // The first 8 skips the chunk's id and size, the second the format tag, channel count and
    // sample rate.
    no_rate.replace(8 + 8, 4, le(0, 4));
    // 500 ms is 22050 bytes of samples. The row that takes 11025 off the file size leaves half of
    // them, hence 250 ms, although the bytes handed over are complete.
    std::string full = test::clip_wav(500);
    return {
        {"22050 Hz mono 16-bit", test::clip_wav(1440), -1, 1440},
        {"8 kHz 8-bit", riff(fmt_chunk(8000, 1, 8) + data_chunk(8000, 1, 8, 100)), -1, 100},
        {"extensible float stereo", riff(fmt_chunk(22050, 2, 32, true) + data_chunk(22050, 2, 32, 100)),
         -1, 100},
        {"a list chunk before the data", riff(fmt + list + data), -1, 250},
        {"an odd-sized chunk before the format", riff(odd + fmt + data), -1, 250},
        {"the format after the data", riff(data + fmt), -1, 250},
        {"data cut short by the end of the file", full, static_cast<long long>(full.size()) - 11025,
         250},
        {"an empty data chunk", riff(fmt + chunk("data", "")), -1, 0},
        {"one byte at three bytes a second", riff(chunk("fmt ", le(1, 2) + le(1, 2) + le(3, 4) + le(3, 4) +
                                                                   le(1, 2) + le(8, 2)) +
                                                  chunk("data", "x")),
         -1, 333},
        {"big-endian RIFX", "RIFX" + full.substr(4), -1, -1},
        {"not WAVE", full.substr(0, 8) + "AVI " + full.substr(12), -1, -1},
        {"no format chunk", riff(list + data), -1, -1},
        {"no data chunk", riff(fmt + list), -1, -1},
        {"a format chunk too short", riff(chunk("fmt ", std::string(14, '\1')) + data), -1, -1},
        {"a byte rate of 0", riff(no_rate + data), -1, -1},
        {"a chunk running past the bytes read", riff("LIST" + le(1u << 30, 4) + fmt + data), -1, -1},
        {"shorter than a RIFF header", std::string("RIFF\x10\0\0\0WAV", 11), -1, -1},
        {"empty", "", -1, -1},
        {"text", "this is not a sound file at all, only words", -1, -1},
    };
}

TEST(WavDuration, ReadsThePlayingTimeFromTheChunks) {
    for (const WavCase& c : wav_cases()) {
        auto size = c.file_size < 0 ? c.bytes.size() : static_cast<std::uint64_t>(c.file_size);
        EXPECT_EQ(wav_duration_ms(c.bytes, size), c.ms) << c.what;
    }
}

TEST(WavDuration, CountsDataBeyondTheBytesRead) {
    // A three-second clip is larger than the head the player reads; the
    // data chunk's size, bounded by the file's, gives its length.
    std::string file = test::clip_wav(3000);
    // Otherwise the prefix below would be the whole file and the test would prove nothing.
    ASSERT_GT(file.size(), wav_head_bytes);
    EXPECT_EQ(wav_duration_ms(std::string_view(file).substr(0, wav_head_bytes), file.size()), 3000);
    // The first 44 bytes end with the data chunk's header, so no sample is seen. Of 132300 sample
    // bytes the smaller file size leaves 88200, which is two seconds.
    EXPECT_EQ(wav_duration_ms(std::string_view(file).substr(0, 44), file.size() - 44100), 2000);
}

TEST(WavLayout, FindsTheFormatAndTheSamplesWhereverTheyStand) {
    std::string fmt = fmt_chunk(22050, 1, 16);
    std::string data = data_chunk(22050, 1, 16, 250);  // 5512 frames, 11024 bytes
    struct Case {
        const char* what;
        std::string bytes;
        // Both offsets point at a chunk's body, past its 8-byte header: the format at 12 + 8 = 20,
        // the data at 12 + 24 + 34 + 8 = 78.
        std::size_t format_at, data_at;
    } cases[] = {
        {"format, list, data", riff(fmt + chunk("LIST", std::string(26, 'i')) + data), 20, 78},
        {"data before the format", riff(data + fmt), 20 + 11024 + 8, 20},
    };
    for (const Case& c : cases) {
        WavLayout layout;
        ASSERT_TRUE(wav_layout(c.bytes, c.bytes.size(), layout)) << c.what;
        EXPECT_EQ(layout.format_at, c.format_at) << c.what;
        EXPECT_EQ(layout.format_bytes, 16u) << c.what;
        EXPECT_EQ(layout.data_at, c.data_at) << c.what;
        EXPECT_EQ(layout.data_bytes, 11024u) << c.what;
        EXPECT_EQ(layout.byte_rate, 44100u) << c.what;
    }
}

}  // namespace
}  // namespace pelora
