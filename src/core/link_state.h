// The link to the radio: the command being sent and the reply read, the
// polling cycle, first contact and the keeping of the port. Changed by
// link/ (and the command text by every operation that sends).
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "core/text.h"
#include "platform/platform.h"

namespace pelora {

struct RadioProfile;

// The query the next poll sends: the frequency, or a meter.
enum class PollPhase { frequency, meter };

// A frequency answer the panel took: its VFO and its hertz.
struct FrequencyAnswer {
    bool vfo_b = false;
    long long hz = 0;
};

// What the panel holds of the radio, setting by setting, where a refused
// command is read back from the radio.
enum class Setting {
    none,
    frequency_a,
    frequency_b,
    mode,
    preamp,
    attenuator,
    noise_blanker,
    noise_reduction,
    notch,
    processor,
    vox,  // break-in in CW
    tone,
    af_gain,
    rf_gain,
    squelch,
    power,
};

// A command sent and what the radio still owes for it: a query its answer;
// a set nothing when it takes it, "?;" when it refuses it. The radio
// answers in the order it was sent, so an answer settles every command
// before the one it answers.
struct Exchange {
    long long serial = 0;      // the command's number, counted from the start
    std::string command;       // as sent, with its ";"
    std::string letters;       // a query's answer letters; empty for a set
    Setting reads = Setting::none;  // a query sent to read a setting back
    // A set of what the query reads went out after it: its answer tells of
    // what the radio is leaving. The set's serial, 0 for none.
    long long superseded_by = 0;
    bool several_answers = false;  // the meters' query: one answer a meter
    bool answered = false;         // such a query has had an answer
    bool refusal_unheard = false;  // a refusal of it is not said (the wake-up text)
    bool refusal_invalid = false;  // a refusal of it is said "invalid", as its key says of a refused entry
    std::optional<long long> hz_before;  // a frequency set: the VFO's frequency before it
    int sent_tick = 0;
    long long key = 0;  // the key press that sent it (0: none, the polls)
};

struct Link {
    Text command;
    ReplyText reply;
    bool skip_next_send = false;  // the next send_command sends nothing
    bool reply_pending = false;   // a poll query waits for its answer
    PollPhase poll_phase = PollPhase::frequency;
    int meter_polls = 0;   // meter polls since the radio's status was read
    int tick_count = 0;    // timer ticks since the last reset, at most 20
    int silent_polls = 0;  // reads in a row that found nothing
    bool connected = false;       // first contact handled; lost after 20 silent reads
    bool poll_suspended = false;  // ticks do nothing (a menu command)
    int radio_id = 0;  // the model number of the ID answer; 23 when none came
    // The model's forms and scales, chosen by the ID answer at first
    // contact; null until then (the TS-590S's, radio/radio_profile.h).
    const RadioProfile* profile = nullptr;
    // None until a frequency answer was taken (first contact takes none).
    std::optional<FrequencyAnswer> last_frequency_reply;
    // An answer still arriving: the bytes after the last ";" read.
    std::string answer_tail;
    // The serial of the last poll query (link/exchange): while its answer
    // is owed, the next poll query waits.
    long long poll_query = 0;
    int poll_sent_tick = 0;  // `ticks` when it went out

    // ---- the exchange log: every command sent whose answer, or silence,
    // has not yet told (link/exchange)
    std::deque<Exchange> exchanges;
    long long next_serial = 1;
    int ticks = 0;  // timer ticks since start, to age what was never answered
    // The key being handled says a refusal of its commands "invalid".
    bool refusal_invalid = false;
    long long key_presses = 0;      // counted, to tell one key's commands from the next's
    long long refusal_said_key = -1;  // the key whose commands' refusal was said last
    bool ever_answered = false;   // the radio has answered this run
    bool no_answer_said = false;  // "no answer from the radio" said this run
    bool port_echoes = false;     // what is read is what was sent: no radio answers
    bool echo_said = false;

    // ---- keeping the port open
    bool port_wanted = false;  // once start-up has opened (or tried) the port
    int port_retry_ticks = 0;  // ticks until a closed port is tried again
    PortFault port_fault = PortFault::none;  // the port fault last said
    // A port on another machine is connecting and having its line set:
    // nothing is polled meanwhile.
    bool port_coming_up = false;
};

}  // namespace pelora
