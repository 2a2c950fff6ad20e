// The memory file: load, save, load again. A memory file keeps every band
// and channel line it was given, byte for byte (cut to the panel's text
// capacity), and whatever followed its 114 lines; a second round trip
// changes nothing; a file that is not a memory file is set aside whole.
// Then every band and every channel of the saved file is recalled against
// the simulated radio, and every write is one well-formed command.
#include <optional>

#include "fuzz_target.h"
#include "keys/vk.h"
#include "core/text.h"

using namespace pelora;

namespace {

constexpr std::size_t kLines = 114;

// Start-up and shutdown without a radio: nothing but the file's own records
// reach the saved file.
std::string round_trip(const std::string& file, std::optional<std::string>* set_aside) {
    testing::Scenario s(21, testing::FileStore::memory);
    s.port.attach(testing::Scenario::kRadioPort, testing::SimLine{nullptr, 0});
    fuzz::Harness harness(s);
    s.write_file("savmem.dat", file);
    s.start();
    s.close_request();
    s.shutdown();
    if (set_aside && s.file_exists("savmem.dat.bad")) *set_aside = s.read_file("savmem.dat.bad");
    return s.read_file("savmem.dat");
}

std::string capped(std::string line) {
    if (line.size() > Text::capacity) line.resize(Text::capacity);
    return line;
}

// The bytes after the first 114 lines of the file as the panel reads it
// (a UTF-8 byte-order mark left out), by the same line-end rules.
std::string tail_after_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t lines = 0, i = 0;
    for (; i < text.size() && lines < kLines; ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') continue;
        ++lines;
        if (c == '\r' && text.substr(i + 1, 2) == "\r\n") i += 2;
        else if (c == '\r' && text.substr(i + 1, 1) == "\n") i += 1;
    }
    return std::string(text.substr(i));
}

void check_kept(const std::string& given, const std::string& saved) {
    std::string_view body = given;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::vector<std::string> in = fuzz::file_lines(body), out = fuzz::file_lines(saved);
    if (out.size() < kLines) fuzz::failure("the saved file has " + std::to_string(out.size()) + " lines");
    for (std::size_t i = 1; i < kLines && i < in.size(); ++i) {
        std::string expected = capped(in[i]);
        // An empty channel line is an empty channel.
        if (i >= 14 && expected.empty()) expected = "9";
        if (out[i] != expected)
            fuzz::failure("line " + std::to_string(i + 1) + " \"" + in[i] + "\" was saved as \"" + out[i] + "\"");
    }
    std::string tail = tail_after_lines(body);
    if (saved.size() < tail.size() || saved.compare(saved.size() - tail.size(), tail.size(), tail) != 0)
        fuzz::failure("the lines after the records were not kept");
}

void recall_everything(const std::string& file) {
    testing::Scenario s(21, testing::FileStore::memory);
    fuzz::Harness harness(s);
    s.write_file("savmem.dat", file);
    s.start();
    s.connect();
    for (char band : std::string("1234567890")) {
        s.key('B');
        s.key(band);
    }
    s.key('B');
    s.key(vk::minus);
    for (int i = 0; i < 3; ++i) {
        s.key('B');
        s.key(vk::up);
    }
    // Every used channel (empty ones are refused without a command).
    std::vector<std::string> lines = fuzz::file_lines(file);
    for (std::size_t i = 14; i < kLines && i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '9') continue;
        int channel = static_cast<int>(i) - 14;
        for (int key : {int('G'), int('B'), '0' + channel / 10, '0' + channel % 10}) s.key(key);
        s.run_for(100);
    }
    s.close_request();
    s.shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string given(fuzz::as_text(data, size));
    std::optional<std::string> set_aside;
    std::string saved = round_trip(given, &set_aside);
    if (set_aside) {
        if (*set_aside != given) fuzz::failure("the file set aside is not the file given");
    } else {
        check_kept(given, saved);
    }
    if (round_trip(saved, nullptr) != saved) fuzz::failure("a second round trip changed the file");
    recall_everything(saved);
    return 0;
}
