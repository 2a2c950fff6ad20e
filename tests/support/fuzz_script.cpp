/*
 * Turns a string of bytes into a run of the panel, and turns window events and received bytes back
 * into such a string. run_script() takes two leading bytes for configuration and model, then one
 * opcode at a time until the bytes run out or the panel stops. ScriptWriter needs begin() first,
 * which writes those two bytes, and then times and events in order. Both sides share the key and
 * model tables, so reordering either changes what a stored script means.
 */
#include "support/fuzz_script.h"

#include <algorithm>

#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {

// A key's position is also its opcode for a full press: byte 0 presses A and byte 26 presses the
// digit 0. The other opcodes must therefore start at 80 or above.
const std::array<int, 80> kScriptKeys = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    vk::enter, vk::shift, vk::ctrl, vk::insert, vk::windows, vk::page_up, vk::page_down,
    vk::left, vk::up, vk::right, vk::down,
    vk::keypad_0, vk::keypad_0 + 1, vk::keypad_0 + 2, vk::keypad_0 + 3, vk::keypad_0 + 4,
    vk::keypad_0 + 5, vk::keypad_0 + 6, vk::keypad_0 + 7, vk::keypad_0 + 8, vk::keypad_9,
    vk::keypad_plus, vk::keypad_minus, vk::keypad_point,
    vk::f1, vk::f2, vk::f3, vk::f4, vk::f5, vk::f6, vk::f7, vk::f8, 120, 121, vk::f11, vk::f12,
    vk::plus, vk::minus, vk::full_stop, vk::left_bracket, vk::right_bracket,
    27, 32, 8,  // Escape, Space, Backspace: keys without a row
};

// The script's model byte is taken modulo the table size, so byte 7 picks entry 2.
const std::array<int, 5> kScriptModels = {radiosim::kTs2000, radiosim::kTs480, radiosim::kTs590S,
                                          radiosim::kTs590SG, radiosim::kTs890S};

namespace {

constexpr const char* kTopBands[] = {"1", "6", "2", "7"};

// Reading past the end is not an error: byte() gives 0 and bytes() gives what is left, so a script
// cut off anywhere still runs.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool empty() const { return rest_.empty(); }
    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    std::string bytes(std::size_t n) {
        n = std::min(n, rest_.size());
        std::string out(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return out;
    }

private:
    std::string_view rest_;
};

// Bits 0-1 hold swr, 2-3 the tuner, 4 power switching, 5-6 the top band and 7 the debug log. For
// example, 0x35 gives swr=1, tun=1, switch=1, topband=6 and debug=0. The two-bit value 3 is folded
// to 0 for swr and tun.
std::vector<std::string> config_for(std::uint8_t settings) {
    std::vector<std::string> lines = default_config();
    int swr = settings & 3, tuner = (settings >> 2) & 3;
    lines[3] = "swr=" + std::to_string(swr == 3 ? 0 : swr);
    lines[4] = "tun=" + std::to_string(tuner == 3 ? 0 : tuner);
    lines[5] = std::string("topband=") + kTopBands[(settings >> 5) & 3];
    lines[6] = std::string("switch=") + ((settings & 0x10) ? "1" : "0");
    lines[7] = std::string("debug=") + ((settings & 0x80) ? "1" : "0");
    return lines;
}

int key_index(int code) {
    auto it = std::find(kScriptKeys.begin(), kScriptKeys.end(), code);
    return it == kScriptKeys.end() ? -1 : static_cast<int>(it - kScriptKeys.begin());
}

}  // namespace

void run_script(Scenario& s, std::string_view script, const ScriptOptions& options) {
    Reader in(script);
    std::uint8_t settings = in.byte();
    s.radio.set_model(kScriptModels[in.byte() % kScriptModels.size()]);
    // Has to come before start(), which already sends commands to the port.
    if (!options.radio) s.port.attach(Scenario::kRadioPort, SimLine{nullptr, 0});
    s.write_config(config_for(settings));
    if (!s.start()) return;
    while (!in.empty() && s.panel.main_window.running != 0) {
        std::uint8_t o = in.byte();
        // The order of these tests matters: byte opcodes lie above the waits, so they must be
        // caught before the wait test, which they would also pass. What falls through is a single
        // opcode, and an unknown one is ignored.
        if (o < kScriptKeys.size()) {
            s.key(kScriptKeys[o]);
        } else if (o >= op::first_bytes) {
            s.port.deliver(in.bytes(o - op::first_bytes));
        } else if (o >= op::first_wait) {
            // The +1 makes the lowest wait opcode one step long, not zero; time_to() subtracts the
            // same 1.
            s.run_for((o - op::first_wait + 1) * op::wait_step_ms);
            // Nobody reads the radio's log here; it only grows.
            s.radio.clear_log();
        } else {
            switch (o) {
            case op::key_down: s.key_down(kScriptKeys[in.byte() % kScriptKeys.size()]); break;
            case op::key_up: s.key_up(kScriptKeys[in.byte() % kScriptKeys.size()]); break;
            case op::close: s.close_request(); break;
            case op::radio_off: s.radio.set_power(false); break;
            case op::radio_on: s.radio.set_power(true); break;
            case op::half_on: s.radio.set_half_answers(true); break;
            case op::half_off: s.radio.set_half_answers(false); break;
            case op::echo_on: s.radio.set_echo(true); break;
            case op::echo_off: s.radio.set_echo(false); break;
            // Two bytes follow, the delay in tens of milliseconds and the length, and then the
            // data, so one opcode reaches at most 2550 ms and 255 bytes.
            case op::later: {
                int delay = in.byte() * 10;
                std::size_t n = in.byte();
                s.port.deliver(in.bytes(n), delay);
                break;
            }
            default: break;
            }
        }
    }
    // A script that ran out without quitting is closed here, so the shutdown is reached the same
    // way in both cases.
    if (s.panel.main_window.running != 0) s.close_request();
    s.shutdown();
}

void ScriptWriter::begin(const Panel& p, int model_id) {
    out_.clear();
    int top = 0;
    constexpr Band kTops[] = {Band::m10, Band::m6, Band::m2, Band::cm70};  // as kTopBands
    for (int i = 0; i < 4; ++i)
        if (p.config.top_band == kTops[i]) top = i;
    // Must mirror the bit layout that config_for() reads.
    std::uint8_t settings = static_cast<std::uint8_t>((p.config.swr_speech ? 1 : 0) |
                                                      (static_cast<int>(p.config.tuner_mode) & 3) << 2 |
                                                      (p.config.power_switching ? 0x10 : 0) | top << 5 |
                                                      (p.config.debug_log ? 0x80 : 0));
    auto model = std::find(kScriptModels.begin(), kScriptModels.end(), model_id);
    out_ += static_cast<char>(settings);
    // A model missing from the table is written as entry 2.
    out_ += static_cast<char>(model == kScriptModels.end() ? 2 : model - kScriptModels.begin());
}

// Writes whole steps only and moves at_ms_ by just what it wrote, so the remainder counts towards
// the next call. A gap of two and a half steps becomes one opcode for two, and the half is kept.
// Gaps beyond kLongest are split over several opcodes.
void ScriptWriter::time_to(std::int64_t ms) {
    constexpr int kLongest = (op::last_wait - op::first_wait + 1) * op::wait_step_ms;
    while (ms - at_ms_ >= op::wait_step_ms) {
        std::int64_t step = std::min<std::int64_t>(ms - at_ms_, kLongest) / op::wait_step_ms;
        out_ += static_cast<char>(op::first_wait + step - 1);
        at_ms_ += step * op::wait_step_ms;
    }
}

// A key outside kScriptKeys is dropped, as is an event that is neither a key nor a close request.
// A press of C is first written as key_down and 2, and its release then shrinks that to the single
// byte 2.
void ScriptWriter::event(const WindowEvent& event) {
    if (event.kind == EventKind::close_request) {
        out_ += static_cast<char>(op::close);
        return;
    }
    int k = key_index(event.key);
    if (k < 0) return;
    if (event.kind == EventKind::key_down) {
        out_ += static_cast<char>(op::key_down);
        out_ += static_cast<char>(k);
    } else if (event.kind == EventKind::key_up) {
        // A key-down just before, with no time between: one press.
        std::size_t n = out_.size();
        if (n >= 2 && static_cast<std::uint8_t>(out_[n - 2]) == op::key_down && out_[n - 1] == static_cast<char>(k)) {
            out_.resize(n - 2);
            out_ += static_cast<char>(k);
        } else {
            out_ += static_cast<char>(op::key_up);
            out_ += static_cast<char>(k);
        }
    }
}

// Without a delay the length is part of the opcode, which limits a piece to 127 bytes; with one it
// has its own byte and may reach 255. So 300 bytes at 40 ms become pieces of 255 and 45, each with
// delay byte 4. Delays under 10 ms count as none, and those above 2550 ms are cut to that.
void ScriptWriter::bytes(std::string_view bytes, std::int64_t delay_ms) {
    while (!bytes.empty()) {
        std::string_view part = bytes.substr(0, delay_ms >= 10 ? 255 : 127);
        bytes.remove_prefix(part.size());
        if (delay_ms >= 10) {
            out_ += static_cast<char>(op::later);
            out_ += static_cast<char>(std::min<std::int64_t>(delay_ms / 10, 255));
            out_ += static_cast<char>(part.size());
        } else {
            out_ += static_cast<char>(op::first_bytes + part.size());
        }
        out_ += part;
    }
}

}  // namespace pelora::testing
