// Fuzz scripts: a session of the panel written as bytes, so that libFuzzer
// can mutate it and the tests' own sessions can seed it. A script is a
// settings byte, a model byte, then operations of one byte, some with
// operands:
//   0x00-0x4F  press the key kScriptKeys[op] (key-down, then key-up)
//   0x50 k     key-down of kScriptKeys[k % 80] only
//   0x51 k     key-up of kScriptKeys[k % 80]
//   0x52       the window's close request (the script ends there)
//   0x53 0x54  the radio switched off, on
//   0x55 0x56  half answers on, off
//   0x57 0x58  the radio echoes every byte, or answers again
//   0x59 d n   n bytes that follow, arriving d * 10 ms from now
//   0x5A-0x5F  nothing
//   0x60-0x7F  time passes: (op - 0x5F) * 25 ms, with the timer's ticks
//   0x80-0xFF  op - 0x80 bytes that follow, arriving now
// Settings byte: bits 0-1 SWR speech (3 reads as 0), bits 2-3 tuner mode
// (3 reads as 0), bit 4 power switching, bits 5-6 the top band ("1", "6",
// "2", "7"), bit 7 the debug log. Model byte: the radio's model, one of
// kScriptModels by its value modulo their count. A script that ends early
// ends the session there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "core/panel.h"

namespace pelora::testing {

class Scenario;

// Every key of the key map and a few it does not name, as Windows codes.
extern const std::array<int, 80> kScriptKeys;
extern const std::array<int, 5> kScriptModels;

namespace op {
inline constexpr std::uint8_t key_down = 0x50, key_up = 0x51, close = 0x52;
inline constexpr std::uint8_t radio_off = 0x53, radio_on = 0x54, half_on = 0x55, half_off = 0x56;
inline constexpr std::uint8_t echo_on = 0x57, echo_off = 0x58, later = 0x59;
inline constexpr std::uint8_t first_wait = 0x60, last_wait = 0x7F, first_bytes = 0x80;
inline constexpr int wait_step_ms = 25;
}  // namespace op

struct ScriptOptions {
    // False: nothing on the line answers; every byte the panel reads comes
    // from the script.
    bool radio = true;
};

// Starts the panel in the scenario with the script's settings (files in
// the scenario's file store), runs the operations, then ends the session
// with a close request and the shutdown unless the panel ended already.
void run_script(Scenario& s, std::string_view script, const ScriptOptions& options);

// Writes a scenario's session as a script, for seeds.
class ScriptWriter {
public:
    // The settings byte for a panel's configuration, and the model byte.
    void begin(const Panel& p, int model_id);
    // Time passing up to `ms` (simulated), in steps of 25 ms.
    void time_to(std::int64_t ms);
    // A key-down, key-up or close request at the current time; keys the
    // scripts do not know are left out.
    void event(const WindowEvent& event);
    // Bytes arriving `delay_ms` after the current time.
    void bytes(std::string_view bytes, std::int64_t delay_ms);
    const std::string& script() const { return out_; }
    bool begun() const { return !out_.empty(); }

private:
    std::string out_;
    std::int64_t at_ms_ = 0;
};

}  // namespace pelora::testing
