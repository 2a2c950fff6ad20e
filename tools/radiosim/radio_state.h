// The settings of the simulated Kenwood TS-series radio: what its commands set
// and what its queries answer. Switches hold the digit the radio uses (0 off).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace radiosim {

// Model numbers as the radio answers "ID;".
constexpr int kTs2000 = 19;
constexpr int kTs480 = 20;
constexpr int kTs590S = 21;
constexpr int kTs590SG = 23;
constexpr int kTs890S = 24;

struct RadioState {
  int model_id = kTs590S;
  int power_on = 1;                     // PS: 1 on, 0 off (answers nothing)

  std::int64_t vfo_a_hz = 14074000;     // FA, hertz
  std::int64_t vfo_b_hz = 14074000;     // FB, hertz
  int rx_vfo = 0;                       // FR: 0 VFO A, 1 VFO B
  int tx_vfo = 0;                       // FT: 0 VFO A, 1 VFO B (differs from FR: split)
  int mode = 2;                         // MD: 1 LSB, 2 USB, 3 CW, 4 FM, 5 AM, 6 FSK, 7 CW-R, 9 FSK-R
  int data_mode = 0;                    // DA
  int transmitting = 0;                 // TX sets 1, RX sets 0
  int tx_source = 0;                    // TX digit: 0 mic, 1 data, 2 tune

  int filter_high = 7;                  // SH: index of the high cut (SSB/AM)
  int filter_low = 0;                   // SL: index of the low cut
  int filter_width = 500;               // FW: hertz in CW; 0000/0001 select FM wide/narrow

  int preamp = 0;                       // PA
  int attenuator = 0;                   // RA
  int noise_blanker = 0;                // NB (NB1 on the TS-890S)
  int noise_blanker2 = 0;               // NB2 on the TS-890S
  int nb_level = 5;                     // NL, 0-10
  int noise_reduction = 0;              // NR: 0 off, 1 NR1, 2 NR2
  int nr_level = 5;                     // RL, 0-10
  int notch = 0;                        // NT: the model's digits (TS-590: on/off, then normal/wide)
  int beat_cancel = 0;                  // BC: 0 off, 1 BC1, 2 BC2
  int processor = 0;                    // PR
  int vox = 0;                          // VX
  int break_in = 0;                     // BI
  int zero_beat = 0;                    // CA: 1 while a CW zero-beat runs

  int power_watts = 100;                // PC, 5-100 W
  int af_gain = 100;                    // AG0 (AG on the TS-890S), 0-255
  int af_gain_sub = 100;                // AG1: the TS-2000's sub receiver
  int rf_gain = 255;                    // RG, 0-255 (0-100 on the TS-480)
  int mic_gain = 50;                    // MG, 0-100
  int keyer_speed = 20;                 // KS, words per minute 4-60
  int squelch = 0;                      // SQ0, 0-255
  int tone_number = 8;                  // TN, 00-42
  int ctcss_number = 8;                 // CN, 00-41
  int tone_mode = 0;                    // CT: 0 off, 1 CTCSS, 2 cross tone; TO on the TS-890S

  int tuner = 0;                        // AC: three digits RX-ATU, TX-ATU, tuning
  int tuning_ms_left = 0;               // time until a tuning run (AC..1) ends
  int meter = 1;                        // RM selection: 1 SWR, 2 COMP, 3 ALC
  int meters_shown = 0;                 // TS-890S: RM + meter + 1 shows it, bit (meter - 1)
  int auto_info = 0;                    // AI
  int satellite = 0;                    // SA: the TS-2000's satellite mode, seven on/off digits

  int s_meter = 0;                      // S-meter reading, 0 to the model's full scale
  int swr = 0;                          // SWR meter on the air, 0 to full scale
  int alc = 0;                          // ALC meter on the air, 0 to full scale

  std::map<int, std::string> menu;      // EX items by number; absent items read "0"
};

// The lowest and highest frequencies of any model here; each model's own
// ranges are in its table (FA and FB refuse what the model does not tune).
constexpr std::int64_t kMinHz = 30000;
constexpr std::int64_t kMaxHz = 1300000000;

// How long a tuning run started by AC..1 lasts.
constexpr int kTuneMs = 3000;

}  // namespace radiosim
