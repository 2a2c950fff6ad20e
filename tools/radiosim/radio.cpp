// Framing, power, line behaviours and time for the simulated radio; the
// commands themselves are in the command table.
#include "radio.h"

#include <algorithm>

#include "command_table.h"

namespace radiosim {
namespace {

// Drift advances in whole steps of this length, however advance() slices the time.
constexpr int kDriftStepMs = 200;

// The same drift on every run, so that a test that sees it once sees it again.
constexpr unsigned kDriftSeed = 4711;

}  // namespace

Radio::Radio(int model_id) : drift_random_(kDriftSeed) { set_model(model_id); }

// pending_ outlives the call, so a command split over two reads, "F" then "A;", is handled once,
// as "FA".
std::string Radio::receive(std::string_view bytes, int line_baud) {
  received_.append(bytes);
  std::string out;
  for (char c : bytes) {
    if (c != ';') {
      if (pending_.size() < kMaxPending) {
        pending_ += c;
      } else {
        pending_overlong_ = true;
      }
      continue;
    }
    out += handle(pending_, pending_overlong_, line_baud);
    pending_.clear();
    pending_overlong_ = false;
  }
  // Echo replaces the output with the whole chunk, including a trailing fragment that has no ";"
  // yet.
  if (echo_) out = std::string(bytes);
  // Injected bytes wait until there is something to send, so a call with no output leaves them
  // queued.
  if (!out.empty() && !injected_.empty()) {
    out.insert(0, injected_);
    injected_.clear();
  }
  return out;
}

std::string Radio::handle(const std::string& command, bool overlong, int line_baud) {
  commands_.push_back(command + ";");
  // The empty entry keeps answers_ in step with commands_ through every early return below.
  answers_.emplace_back();
  if (command.empty()) return "";
  if (echo_) return "";
  // A zero on either side, no required speed or an unknown one, skips this check.
  if (answer_baud_ != 0 && line_baud != 0 && line_baud != answer_baud_) return "";
  if (!state_.power_on) {
    // The wake-up bypasses execute() and stays unanswered.
    if (command == "PS1" && !overlong) state_.power_on = 1;
    return "";
  }
  std::string answer = "?;";
  if (!overlong) {
    // The command runs on a copy, so a refused one leaves state_ untouched.
    RadioState after = state_;
    Outcome outcome = execute(command, after);
    // An accepted command with an empty answer counts as a set.
    const bool refused_set = menu_open_ && outcome.accepted && outcome.answer.empty();
    if (outcome.accepted && !refused_set) {
      state_ = std::move(after);
      answer = std::move(outcome.answer);
    }
  }
  // Logged before the halving below, so answers() holds "?;" even when only "?" goes out.
  answers_.back() = answer;
  if (answer == "?;") ++refused_;
  if (half_answers_) answer.resize(answer.size() / 2);
  return answer;
}

void Radio::advance(int elapsed_ms) {
  if (elapsed_ms <= 0) return;
  if (dial_rate_hz_ != 0) {
    // Millihertz carry the fraction between calls: at 15 Hz/s, 100 ms gives 1500, which moves 1 Hz
    // and keeps 500; the next 100 ms makes 2000 and moves 2 Hz. Division truncates toward zero, so
    // turning down works alike.
    dial_millihertz_ += static_cast<std::int64_t>(dial_rate_hz_) * elapsed_ms;
    const std::int64_t whole_hz = dial_millihertz_ / 1000;
    dial_millihertz_ -= whole_hz * 1000;
    state_.vfo_a_hz = std::clamp(state_.vfo_a_hz + whole_hz, min_hz(state_.model_id), max_hz(state_.model_id));
  }
  if (s_meter_drift_) {
    drift_ms_ += elapsed_ms;
    const int top = meter_scale(state_.model_id).s_meter;
    // With 450 ms gathered, two steps run and 50 ms stay for the next call.
    for (; drift_ms_ >= kDriftStepMs; drift_ms_ -= kDriftStepMs) {
      // The cast comes before the subtraction because the generator's result is unsigned; steps
      // run from -3 to 3.
      const int step = static_cast<int>(drift_random_() % 7) - 3;
      state_.s_meter = std::clamp(state_.s_meter + step, 0, top);
    }
  }
  if (state_.tuning_ms_left > 0) {
    // The min stops the countdown at exactly 0, which the next check needs; a tuner value of 111
    // then becomes 110.
    state_.tuning_ms_left -= std::min(elapsed_ms, state_.tuning_ms_left);
    // The tuner stays in line; only the tuning digit of AC goes back to 0.
    if (state_.tuning_ms_left == 0) state_.tuner -= state_.tuner % 10;
  }
}

// A half-received command in pending_ survives this.
void Radio::clear_log() {
  commands_.clear();
  answers_.clear();
  received_.clear();
}

void Radio::set_model(int model_id) {
  state_.model_id = model_id;
  fit_to_model(state_);
  const MeterScale scale = meter_scale(model_id);
  state_.s_meter = std::min(state_.s_meter, scale.s_meter);
  state_.swr = std::min(state_.swr, scale.swr);
  state_.alc = std::min(state_.alc, scale.alc);
}

void Radio::set_power(bool on) { state_.power_on = on ? 1 : 0; }
void Radio::set_echo(bool on) { echo_ = on; }
void Radio::set_menu_open(bool on) { menu_open_ = on; }
void Radio::set_answer_baud(int baud) { answer_baud_ = baud; }

void Radio::move_dial(int delta_hz) {
  state_.vfo_a_hz = std::clamp(state_.vfo_a_hz + delta_hz, min_hz(state_.model_id), max_hz(state_.model_id));
}

void Radio::set_dial_rate(int hz_per_second) {
  dial_rate_hz_ = hz_per_second;
  // Drops the fraction left over from the previous rate.
  dial_millihertz_ = 0;
}

void Radio::set_s_meter(int reading) {
  s_meter_drift_ = false;
  state_.s_meter = std::clamp(reading, 0, meter_scale(state_.model_id).s_meter);
}

void Radio::set_s_meter_drift(bool on) {
  s_meter_drift_ = on;
  drift_ms_ = 0;
}

void Radio::set_swr(int reading) { state_.swr = std::clamp(reading, 0, meter_scale(state_.model_id).swr); }
void Radio::set_alc(int reading) { state_.alc = std::clamp(reading, 0, meter_scale(state_.model_id).alc); }
void Radio::set_transmitting(bool on) { state_.transmitting = on ? 1 : 0; }

// Repeated calls add up and go out together, in order.
void Radio::inject(std::string bytes) { injected_ += bytes; }
void Radio::set_half_answers(bool on) { half_answers_ = on; }

}  // namespace radiosim
