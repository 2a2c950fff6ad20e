// WAV files as bytes, built chunk by chunk, for the tests of clip timing.
#pragma once

#include <cstdint>
#include <string>

namespace pelora::test {

inline std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// One chunk: id, size, body, and the pad byte after an odd-sized body.
inline std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2) out.push_back('\0');
    return out;
}

// A format chunk; extensible: WAVE_FORMAT_EXTENSIBLE with float samples,
// the form sox writes for 32-bit output.
inline std::string fmt_chunk(int rate, int channels, int bits, bool extensible = false) {
    std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    std::string body = le(extensible ? 0xFFFE : 1, 2) + le(static_cast<std::uint32_t>(channels), 2) +
                       le(static_cast<std::uint32_t>(rate), 4) +
                       le(static_cast<std::uint32_t>(rate) * block, 4) + le(block, 2) +
                       le(static_cast<std::uint32_t>(bits), 2);
    if (extensible) {
        body += le(22, 2) + le(static_cast<std::uint32_t>(bits), 2) + le(channels == 1 ? 4 : 3, 4);
        const unsigned char ieee_float[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.append(reinterpret_cast<const char*>(ieee_float), 16);
    }
    return chunk("fmt ", body);
}

// Silence lasting ms at this rate, channel count and sample size.
inline std::string data_chunk(int rate, int channels, int bits, int ms) {
    auto bytes = static_cast<std::size_t>(static_cast<long long>(rate) * ms / 1000) *
                 static_cast<std::size_t>(channels * bits / 8);
    return chunk("data", std::string(bytes, bits == 8 ? '\x80' : '\0'));
}

inline std::string riff(const std::string& chunks) {
    return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// The clips' usual form: 22050 Hz mono 16-bit PCM.
inline std::string clip_wav(int ms) {
    return riff(fmt_chunk(22050, 1, 16) + data_chunk(22050, 1, 16, ms));
}

}  // namespace pelora::test
