// The simulated Kenwood TS-series radio: it frames the bytes of the line into
// commands, runs them through the command table and answers, and carries the
// behaviours a test switches on. Pure: no clocks, no threads, no I/O.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "radio_state.h"

namespace radiosim {

class Radio {
 public:
  // A command fragment (bytes with no ";" yet) keeps at most this many bytes.
  // Bytes past it are dropped, and the command, once its ";" arrives, is
  // answered "?;" and logged as the kept bytes followed by ";".
  static constexpr std::size_t kMaxPending = 64;

  explicit Radio(int model_id = kTs590S);

  // Bytes arriving from the line at the given line speed (0: speed unknown or
  // ignored); returns the bytes the radio sends back. Commands are handled in
  // the order they arrive; an unknown or malformed one is answered "?;", an
  // empty one (a lone ";") is ignored.
  std::string receive(std::string_view bytes, int line_baud = 0);

  // Time passing: the dial rate, S-meter drift and the end of a tuning run.
  void advance(int elapsed_ms);

  // Every complete command received, with its ";", in order: also those
  // answered "?;", empty ones (";"), and those heard while switched off or at
  // a wrong line speed.
  const std::vector<std::string>& commands() const { return commands_; }
  // What the radio sent back for each command of commands(), in the same
  // order: its answer, "?;" when it refused it, empty when a set needs no
  // answer or nothing was sent (switched off, echo, a wrong line speed).
  const std::vector<std::string>& answers() const { return answers_; }
  // Commands answered "?;" since the radio was made; clear_log() keeps it.
  std::size_t refused() const { return refused_; }
  const std::string& received_bytes() const { return received_; }
  void clear_log();
  std::size_t pending_size() const { return pending_.size(); }

  RadioState& state() { return state_; }
  const RadioState& state() const { return state_; }

  void set_model(int model_id);
  // Switched off, the radio answers nothing and runs no command, except that
  // "PS1;" switches it on again, as a real one wakes for it.
  void set_power(bool on);
  // An echoing device that is not a radio: every byte comes back as it was,
  // and no command runs (they are still logged).
  void set_echo(bool on);
  // The operator has a menu open on the radio's front panel: every set is
  // refused ("?;") and changes nothing; queries are still answered (the
  // TS-2000 does so, Hamlib's rigs/kenwood/README.ts2000).
  void set_menu_open(bool on);
  // Commands arriving at another line speed are garbled on a real line: they
  // are logged but neither run nor answered. 0 answers at every speed.
  void set_answer_baud(int baud);

  // The operator turning the dial: VFO A moves now, or by a rate per second
  // applied by advance(). VFO A stays within the model's range.
  void move_dial(int delta_hz);
  void set_dial_rate(int hz_per_second);

  // A fixed S-meter reading (ends drifting), or one drifting by a few steps
  // every 200 ms of advance(). Readings stay within the model's scale.
  void set_s_meter(int reading);
  void set_s_meter_drift(bool on);
  // SWR and ALC meter readings while transmitting or tuning, within the
  // model's scale.
  void set_swr(int reading);
  void set_alc(int reading);
  void set_transmitting(bool on);

  // Line faults: bytes sent ahead of the next answer, once; and answers cut to
  // their first half (the rest never comes).
  void inject(std::string bytes);
  void set_half_answers(bool on);

 private:
  std::string handle(const std::string& command, bool overlong, int line_baud);

  RadioState state_;
  std::vector<std::string> commands_;
  std::vector<std::string> answers_;
  std::size_t refused_ = 0;
  std::string received_;
  std::string pending_;
  bool pending_overlong_ = false;

  bool echo_ = false;
  bool menu_open_ = false;
  int answer_baud_ = 0;
  bool half_answers_ = false;
  std::string injected_;

  int dial_rate_hz_ = 0;
  std::int64_t dial_millihertz_ = 0;  // movement not yet a whole hertz

  bool s_meter_drift_ = false;
  int drift_ms_ = 0;
  std::minstd_rand drift_random_;
};

}  // namespace radiosim
