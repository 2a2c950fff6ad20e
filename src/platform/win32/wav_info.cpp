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

bool wav_layout(std::string_view head, std::uint64_t file_size, WavLayout& out) {
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return false;
    WavLayout found;
    bool have_format = false, have_data = false;

    // Chunks follow one another, each an id, a 32-bit size and the body,
    // padded to an even length. The format chunk may come after the data.
    std::size_t at = 12;
    while (at + 8 <= head.size() && !(have_format && have_data)) {
        std::string_view id = head.substr(at, 4);
        std::uint32_t size = le32(head, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ") {
            // format tag, channels, sample rate, then the byte rate
            if (size < 16 || body + size > head.size()) return false;
            found.format_at = body;
            found.format_bytes = size;
            found.byte_rate = le32(head, body + 8);
            have_format = true;
        } else if (id == "data" && !have_data) {
            std::uint64_t present = file_size > body ? file_size - body : 0;
            found.data_at = body;
            found.data_bytes = std::min<std::uint64_t>(size, present);
            have_data = true;
        }
        at = body + size + (size & 1u);
        if (at < body) break;  // a size that wraps around
    }
    if (!have_format || !have_data || found.byte_rate == 0) return false;
    out = found;
    return true;
}

int wav_duration_ms(std::string_view head, std::uint64_t file_size) {
    WavLayout layout;
    if (!wav_layout(head, file_size, layout)) return -1;
    std::uint64_t ms = (layout.data_bytes * 1000 + layout.byte_rate / 2) / layout.byte_rate;
    return static_cast<int>(std::min<std::uint64_t>(ms, 0x7FFFFFFF));
}

}  // namespace pelora
