// The panel state record: the whole state of the front panel, one shared
// record that every operation reads and writes by name. Operations are free
// functions taking the record (`send_command(p)`); the record also carries
// the platform services they reach through.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/platform.h"

namespace pelora {

struct RadioProfile;

// The window as the panel draws on it: the back end's window, the current
// text position and the current font.
struct MainWindow {
    Window* native = nullptr;
    bool is_open = false;
    int x = 0, y = 0;
    FontSpec font;  // empty face: the system's default window font
};

// A band line of the memory file that was not used (damaged, or its
// frequency outside the band): written back in its place for as long as
// the band's record is still the one that stood in for it.
struct KeptBandLine {
    bool kept = false;
    Text line;
    Text stand_in;
};

// A program connected to the network control port.
struct RigctlClient {
    std::unique_ptr<TcpConnection> link;
    int id = 0;
    std::string input;   // received, not yet a whole request
    std::string output;  // answers the system has not taken yet
};

struct Panel {
    // ---- platform services (set by the program's entry point or a test)
    SerialPort* port = nullptr;
    AudioPlayer* audio = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    DirectoryLock* directory_lock = nullptr;
    // Standard error: where a fault is written besides the debug log.
    std::ostream* errors = nullptr;
    // Directory that holds the panel's files, with a trailing "/"; empty for
    // the working directory, where the program keeps them.
    std::string file_dir;
    std::unique_ptr<OutputFile> debug_file;  // "debug.dat" while it is written
    std::size_t debug_file_bytes = 0;
    int debug_log_failed = 0;  // 1 once the log could not be written

    // ---- configuration and fixed texts
    Text version;
    Text title_text;
    Text clip_dir;
    int com_port = 0;
    int baud_rate = 0;
    int power_watts = 100;
    int max_power_watts = 100;
    int swr_speech = 0;
    int tuner_mode = 0;
    Text top_band_code;
    int power_switching = 0;
    int debug_log = 0;
    int data_bits = 8, parity = 0, stop_bits = 2;
    int running = 0;
    MainWindow main_window;

    // ---- radio link and polling
    Text command;
    ReplyText reply;
    int skip_next_send = 0;
    int reply_pending = 0;
    int poll_phase = 0;
    int tick_count = 0;
    int silent_polls = 0;
    int connected = 0;
    int poll_suspended = 0;
    int radio_id = 0;
    // The model's forms and scales, chosen by the ID answer at first
    // contact; null until then (the TS-590S's, radio/radio_profile.h).
    const RadioProfile* profile = nullptr;
    Text last_frequency_reply;
    Text vfo_a_text, vfo_b_text;
    Text frequency_text;
    int frequency_hz = 0;
    // 1: the frequency answer still to come was asked for before the panel
    // last set the working frequency, so it tells of the old one.
    int frequency_answer_stale = 0;
    int s_meter = 0;
    int swr_mode = 0;
    int swr_reading = 0;
    Text swr_text;
    int alc_mode = 0;
    int alc_peak = -1;
    // An answer still arriving: the bytes after the last ";" read.
    std::string answer_tail;

    // ---- keeping the port open
    int port_wanted = 0;       // 1 once start-up has opened (or tried) the port
    int port_retry_ticks = 0;  // ticks until a closed port is tried again
    PortFault port_fault = PortFault::none;  // the port fault last said

    // ---- faults said once a run
    std::set<std::string> clips_said_missing;
    int no_audio_said = 0, no_clips_said = 0, missing_clip_heard = 0;
    // Fault lines from before the debug log was opened.
    std::vector<std::string> early_fault_lines;
    int early_faults_logged = 0;

    // ---- radio settings as the panel believes them
    int mode = 0;
    int saved_mode = 0;
    Text mode_command_lsb, mode_command_usb, mode_command_cw, mode_command_fm, mode_command_am;
    // The radio's own form of `mode` set over the network, by Hamlib's name
    // ("PKTUSB" while `mode` is USB); empty for the mode itself.
    Text mode_form;
    int filter_width = 7;
    int ssb_filter_index = 7;
    int cw_filter_width = 900;
    int fsk_filter_width = 500;
    int squelch = 60;
    int af_gain = 50;
    int rf_gain = 255;
    int mic_gain = 0;
    int keyer_speed = 15;
    int power_quiet = 0;
    int preamp_on = 0, attenuator_on = 0, noise_blanker_on = 0, noise_reduction_on = 0;
    int notch_on = 0, processor_on = 0, vox_on = 0, break_in_on = 0;
    int tuner_on = 0;
    // 1 once an SWR reading was said with "SWR" and "to one": later
    // readings are the bare numbers until the tuner is switched again.
    int swr_said = 0;
    int nb_level = 0, nr_level = 0;
    // 1 while the level holds the radio's own value (read from it, or set
    // by the panel since): a level not read is never stepped.
    int mic_gain_read = 0, keyer_speed_read = 0, nb_level_read = 0, nr_level_read = 0;
    int level_select = 0;
    int ctcss_on = 0;          // 1 while a tone is on
    Text ctcss_tone = "999";   // "999" no tone; "0" + the tone number while one is on
    Text saved_tone = "999";   // the tone that was on when keyer practice began
    int tone_entry = 0;        // 1 while a tone number is being typed (after I)
    Text tone_digits;          // the digits typed in it

    // ---- keyboard entry
    int key = 0;
    int key_held = 0;  // code of the key down since its accepted key-down; 0 none
    int keys_dropping = 0;  // 1 while keys typed ahead are dropped
    int keys_dropped = 0;   // how many since the dropping began
    int adjust_state = 0;
    int freq_entry = 0;
    int entry_mhz = 999;
    int entry_point = 0;
    int entry_fraction = 0;
    Text entry_zeros;
    Text menu_number, menu_value;

    // ---- bands and channels
    int band = 4;
    int vfo_b = 0;
    std::array<Text, 14> band_memory;     // elements 1..13; 0 is not used
    std::array<Text, 100> channel_memory;  // entry 10 * bank + slot; "9" empty
    int channel_entry = 0;
    int channel_bank = 0;
    int browse_bank = 99;
    int browse_slot = 0;
    // 1: "savmem.dat" exists but could not be read at start; it is left as
    // it is and never written during the run.
    int memory_file_unreadable = 0;
    std::array<KeptBandLine, 14> kept_band_lines;  // elements 1..13
    std::string memory_file_tail;  // the bytes after the 114th line, written back

    // ---- network control port (configuration lines 9 and 10)
    TcpListener* rigctl_listener = nullptr;  // platform service; listens only when line 9 asks
    int rigctl_port = 0;                     // 0: off
    Text rigctl_address;                     // empty: 127.0.0.1
    std::vector<RigctlClient> rigctl_clients;
    int rigctl_next_client = 1;
    int rigctl_transmitter = 0;  // the client that keyed the transmitter; 0 none
    int rigctl_sets = 0;         // requests that reached the radio since the last tick
};

// The panel's version and the texts derived from it.
inline constexpr const char* kVersion = "2.9f";

}  // namespace pelora
