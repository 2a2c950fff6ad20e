// Walks a WAV file's RIFF chunks for the byte rate and the size of the
// sample data; the samples themselves are not read.
#include "platform/win32/wav_info.h"

#include <algorithm>

namespace pelora {
namespace {

std::uint32_t le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

int wav_duration_ms(std::string_view head, std::uint64_t file_size) {
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return -1;
    std::uint32_t byte_rate = 0;
    bool have_format = false, have_data = false;
    std::uint64_t data_bytes = 0;

    // Chunks follow one another, each an id, a 32-bit size and the body,
    // padded to an even length. The format chunk may come after the data.
    std::size_t at = 12;
    while (at + 8 <= head.size() && !(have_format && have_data)) {
        std::string_view id = head.substr(at, 4);
        std::uint32_t size = le32(head, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ") {
            // format tag, channels, sample rate, then the byte rate
            if (size < 16 || body + 16 > head.size()) return -1;
            byte_rate = le32(head, body + 8);
            have_format = true;
        } else if (id == "data" && !have_data) {
            std::uint64_t present = file_size > body ? file_size - body : 0;
            data_bytes = std::min<std::uint64_t>(size, present);
            have_data = true;
        }
        at = body + size + (size & 1u);
        if (at < body) break;  // a size that wraps around
    }
    if (!have_format || !have_data || byte_rate == 0) return -1;
    std::uint64_t ms = (data_bytes * 1000 + byte_rate / 2) / byte_rate;
    return static_cast<int>(std::min<std::uint64_t>(ms, 0x7FFFFFFF));
}

}  // namespace pelora
