// Scratch directories and WAV files made by the platform tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelora::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelora-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path_ = buffer.data();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void write_bytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct WavFormat {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    bool extensible_float = false;  // WAVE_FORMAT_EXTENSIBLE with 32-bit float, as sox writes
};

// A WAV file of silence lasting ms milliseconds.
inline std::string wav_bytes(const WavFormat& f, int ms) {
    int block = f.channels * f.bits / 8;
    std::uint32_t frames = static_cast<std::uint32_t>(static_cast<long long>(f.rate) * ms / 1000);
    std::uint32_t data_size = frames * static_cast<std::uint32_t>(block);
    std::string fmt;
    put_le(fmt, f.extensible_float ? 0xFFFE : 1, 2);
    put_le(fmt, static_cast<std::uint32_t>(f.channels), 2);
    put_le(fmt, static_cast<std::uint32_t>(f.rate), 4);
    put_le(fmt, static_cast<std::uint32_t>(f.rate * block), 4);
    put_le(fmt, static_cast<std::uint32_t>(block), 2);
    put_le(fmt, static_cast<std::uint32_t>(f.bits), 2);
    if (f.extensible_float) {
        put_le(fmt, 22, 2);                                    // extension size
        put_le(fmt, static_cast<std::uint32_t>(f.bits), 2);   // valid bits
        put_le(fmt, f.channels == 1 ? 0x4 : 0x3, 4);           // speaker mask
        // KSDATAFORMAT_SUBTYPE_IEEE_FLOAT
        const unsigned char guid[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.append(reinterpret_cast<const char*>(guid), 16);
    }
    std::string body = "WAVE";
    body += "fmt ";
    put_le(body, static_cast<std::uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    put_le(body, data_size, 4);
    // Silence: 0 for signed samples, 0x80 for 8-bit unsigned ones.
    body.append(data_size, f.bits == 8 ? '\x80' : '\0');
    std::string out = "RIFF";
    put_le(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

inline void write_wav(const std::string& file, int ms, const WavFormat& f = {}) {
    write_bytes(file, wav_bytes(f, ms));
}

}  // namespace pelora::test
