// The link to the radio: the command being sent and the reply read, the
// polling cycle, first contact and the keeping of the port. Changed by
// link/ (and the command text by every operation that sends).
#pragma once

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

struct Link {
    Text command;
    ReplyText reply;
    bool skip_next_send = false;  // the next send_command sends nothing
    bool reply_pending = false;   // a poll query waits for its answer
    PollPhase poll_phase = PollPhase::frequency;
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
    // The frequency answer still to come was asked for before the panel
    // last set the working frequency, so it tells of the old one.
    bool frequency_answer_stale = false;
    // An answer still arriving: the bytes after the last ";" read.
    std::string answer_tail;
    // The letters of the answer to the last poll query while it has not
    // come ("FA", "SM"); whoever reads that answer ends the wait.
    std::string poll_answer_due;

    // ---- keeping the port open
    bool port_wanted = false;  // once start-up has opened (or tried) the port
    int port_retry_ticks = 0;  // ticks until a closed port is tried again
    PortFault port_fault = PortFault::none;  // the port fault last said
    // A port on another machine is connecting and having its line set:
    // nothing is polled meanwhile.
    bool port_coming_up = false;
};

}  // namespace pelora
