// The radiosim loop on POSIX: poll() on the pty master and the control source
// with a bounded timeout, so the program sleeps between events and never spins.
#include "simulator.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "control.h"
#include "control_source.h"
#include "pty_line.h"
#include "radio.h"

namespace radiosim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set by SIGTERM, SIGINT and SIGHUP; a signal handler can reach nothing else.
volatile sig_atomic_t stop_requested = 0;
void request_stop(int) { stop_requested = 1; }

// The loop wakes at least this often to run the radio's clock and to look at
// a control file, which poll() cannot watch.
constexpr int kTickMs = 100;
// While no client has the port open, the master reports a hangup on every
// poll(), so it is left out of poll() and checked this often instead.
constexpr int kNoClientCheckMs = 10;

struct Answer {
  Clock::time_point due;
  std::string bytes;
};

class Simulator {
 public:
  explicit Simulator(const Options& options) : options_(options), radio_(options.model_id) {
    radio_.set_answer_baud(options.baud);
    line_settings_.latency_ms = options.latency_ms;
    line_settings_.paced = options.paced;
  }
  ~Simulator() {
    if (log_ != nullptr) std::fclose(log_);
  }

  int run();

 private:
  bool start();
  void advance_clock(Clock::time_point now);
  void read_line();
  void line_closed();
  void write_due_answers(Clock::time_point now);
  void take_control_lines();
  void log_commands(Clock::time_point now);
  // How long one character takes on the line now; zero when the line is
  // not paced or its speed is unknown.
  Clock::duration character_time() const;

  const Options& options_;
  Radio radio_;
  LineSettings line_settings_;
  PtyLine pty_;
  ControlSource control_;
  bool control_watched_ = false;
  std::FILE* log_ = nullptr;

  Clock::time_point started_ = Clock::now();
  Clock::time_point advanced_to_ = started_;
  std::deque<Answer> answers_;
  Clock::time_point line_in_free_{};   // the last command's last character in
  Clock::time_point line_out_free_{};  // the last answer's last character out
  bool client_gone_ = false;
  bool quit_ = false;
};

bool Simulator::start() {
  // Handlers first: a stop request that arrives once the link exists must
  // still remove it.
  struct sigaction stop {};
  stop.sa_handler = request_stop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGHUP, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  std::string error;
  if (!options_.log_path.empty()) {
    log_ = std::fopen(options_.log_path.c_str(), "w");
    if (log_ == nullptr) {
      std::fprintf(stderr, "radiosim: cannot write the log %s\n", options_.log_path.c_str());
      return false;
    }
  }
  if (!options_.control_path.empty()) {
    if (!control_.open(options_.control_path, error)) {
      std::fprintf(stderr, "radiosim: %s\n", error.c_str());
      return false;
    }
    control_watched_ = true;
  } else if (!options_.stdin_ignore) {
    control_.use_stdin();
    control_watched_ = true;
  }
  if (!pty_.open(error) || (!options_.link.empty() && !pty_.make_link(options_.link, error))) {
    std::fprintf(stderr, "radiosim: %s\n", error.c_str());
    return false;
  }
  std::printf("radiosim: %s\n", pty_.slave_path().c_str());
  std::fflush(stdout);
  return true;
}

void Simulator::advance_clock(Clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<milliseconds>(now - advanced_to_).count();
  if (elapsed <= 0) return;
  radio_.advance(static_cast<int>(std::min<long long>(elapsed, 60000)));
  advanced_to_ += milliseconds(elapsed);
}

void Simulator::log_commands(Clock::time_point now) {
  if (log_ != nullptr) {
    std::string when;
    if (options_.log_monotonic) {
      // steady_clock is CLOCK_MONOTONIC on Linux.
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
      when = std::to_string(us / 1000) + "." + std::to_string(1000 + us % 1000).substr(1);
    } else {
      when = std::to_string(std::chrono::duration_cast<milliseconds>(now - started_).count());
    }
    for (const std::string& command : radio_.commands()) {
      std::fprintf(log_, "%s %s\n", when.c_str(), printable(command).c_str());
      std::fflush(log_);
    }
  }
  // The program keeps no history of its own: the log file is the record.
  radio_.clear_log();
}

Clock::duration Simulator::character_time() const {
  if (!line_settings_.paced) return Clock::duration::zero();
  const int baud = pty_.client_baud();
  if (baud <= 0) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(1000000000LL * pty_.client_bits_per_character() / baud));
}

void Simulator::read_line() {
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(pty_.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // EIO: the last client closed the slave.
      if (n < 0 && errno == EIO) line_closed();
      return;
    }
    const Clock::time_point arrived = Clock::now();
    advance_clock(arrived);
    std::string answer = radio_.receive(std::string_view(buffer, static_cast<std::size_t>(n)),
                                        pty_.client_baud());
    log_commands(arrived);
    // On a paced line the bytes the pty handed over at once are still on
    // their way: the radio hears the last one a character time each later.
    const Clock::duration character = character_time();
    line_in_free_ = std::max(line_in_free_, arrived) + character * n;
    if (!answer.empty()) {
      // Paced, `due` is when the answer's first character has crossed.
      Clock::time_point due = (character > Clock::duration::zero() ? line_in_free_ + character : arrived) +
                              milliseconds(line_settings_.latency_ms);
      answers_.push_back({due, std::move(answer)});
    }
  }
}

void Simulator::line_closed() {
  if (client_gone_) return;
  client_gone_ = true;
  answers_.clear();
  pty_.drop_unread_answers();
}

void Simulator::write_due_answers(Clock::time_point now) {
  const Clock::duration character = character_time();
  while (!client_gone_ && !answers_.empty() && answers_.front().due <= now) {
    Answer& front = answers_.front();
    std::string& bytes = front.bytes;
    std::size_t count = bytes.size();
    if (character > Clock::duration::zero()) {
      // One answer after another, each character written when it has
      // crossed the line: `due` is when the next one has.
      if (front.due < line_out_free_ + character) {
        front.due = line_out_free_ + character;
        if (front.due > now) return;
      }
      const auto crossed = static_cast<std::size_t>((now - front.due) / character) + 1;
      count = std::min(count, crossed);
    }
    const ssize_t n = ::write(pty_.fd(), bytes.data(), count);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EIO) line_closed();
      return;  // EAGAIN: the client's input is full; poll() waits for room
    }
    bytes.erase(0, static_cast<std::size_t>(n));
    if (character > Clock::duration::zero()) {
      line_out_free_ = front.due + character * (n - 1);
      front.due += character * n;
    }
    if (bytes.empty()) answers_.pop_front();
  }
}

void Simulator::take_control_lines() {
  std::vector<std::string> lines;
  const bool open = control_.read_lines(lines);
  for (const std::string& line : lines) {
    const ControlOutcome outcome = apply_control(line, radio_, line_settings_);
    if (outcome.status == ControlStatus::error) {
      std::fprintf(stderr, "radiosim: control \"%s\": %s\n", line.c_str(), outcome.error.c_str());
    }
    if (outcome.status == ControlStatus::quit) quit_ = true;
    if (outcome.status == ControlStatus::report) {
      std::printf("%s\n", report_line(radio_, client_gone_, answers_.size()).c_str());
      std::fflush(stdout);
    }
  }
  if (!open) quit_ = true;
}

int Simulator::run() {
  if (!start()) return 1;
  while (stop_requested == 0 && !quit_) {
    Clock::time_point now = Clock::now();
    advance_clock(now);
    if (client_gone_ && !pty_.client_gone()) client_gone_ = false;
    write_due_answers(now);
    if (control_watched_ && control_.poll_fd() < 0) take_control_lines();

    int timeout_ms = client_gone_ ? kNoClientCheckMs : kTickMs;
    if (!client_gone_ && !answers_.empty()) {
      const auto until_due =
          std::chrono::duration_cast<milliseconds>(answers_.front().due - now).count() + 1;
      timeout_ms = static_cast<int>(std::clamp<long long>(until_due, 0, timeout_ms));
    }
    pollfd fds[2];
    nfds_t count = 0;
    int master_slot = -1;
    int control_slot = -1;
    if (!client_gone_) {
      master_slot = static_cast<int>(count);
      const bool stalled = !answers_.empty() && answers_.front().due <= now;
      fds[count++] = {pty_.fd(), static_cast<short>(POLLIN | (stalled ? POLLOUT : 0)), 0};
    }
    if (control_watched_ && control_.poll_fd() >= 0) {
      control_slot = static_cast<int>(count);
      fds[count++] = {control_.poll_fd(), POLLIN, 0};
    }
    const int ready = ::poll(fds, count, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::perror("radiosim: poll");
      return 1;
    }
    if (master_slot >= 0) {
      const short events = fds[master_slot].revents;
      if (events & POLLIN) read_line();
      if (events & (POLLHUP | POLLERR)) line_closed();
    }
    if (control_slot >= 0 && fds[control_slot].revents != 0) take_control_lines();
  }
  return 0;
}

}  // namespace

int run_simulator(const Options& options) {
  Simulator simulator(options);
  return simulator.run();
}

}  // namespace radiosim
