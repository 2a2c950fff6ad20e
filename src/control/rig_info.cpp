// The requests that describe the radio and the port: \get_vfo_info,
// \get_rig_info, \get_modes, \get_vfo_list, \dump_state, \dump_caps and
// \get_lock_mode.
#include <cstdint>
#include <cstdio>

#include "control/capabilities.h"
#include "control/rig_requests.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

using rigctl::Answer;
using rigctl::Command;
using rigctl::Request;

// CRC-32 as zlib computes it (polynomial 0xEDB88320), which \get_rig_info
// puts under its text.
std::uint32_t crc32(std::string_view text) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : text) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string mode_text(const Panel& p) { return std::string(rigctl::mode_name(current_rig_mode(p.radio).bit)); }

Answer vfo_info(const Panel& p, const std::string& vfo) {
    if (vfo[0] == '?') {
        Answer a;
        a.text = "VFOA VFOB \n";
        return a;
    }
    bool b = vfo == "VFOB" || vfo == "Sub" || vfo == "MainB";
    bool a = vfo == "VFOA" || vfo == "Main" || vfo == "MainA" || vfo == "currVFO" || vfo == "VFO";
    if (!a && !b) return answer_code(rigctl::kInvalid);
    // The panel holds one mode for both VFOs.
    return answer_values({std::to_string(b ? vfo_b_hz(p) : receive_hz(p)), mode_text(p),
                          std::to_string(passband_hz(p)), split_on(p.radio.vfo_b) ? "1" : "0", "0"});
}

// Hamlib's rig_get_rig_info layout (src/rig.c): both VFOs, which receives
// and which transmits, split, the radio, and a CRC of it all.
Answer rig_info(const Panel& p) {
    bool split = split_on(p.radio.vfo_b);
    std::string mode = mode_text(p);
    int width = passband_hz(p);
    char text[512];
    std::snprintf(text, sizeof text,
                  "VFO=VFOA Freq=%lld Mode=%s Width=%d RX=1 TX=%d\n"
                  "VFO=VFOB Freq=%lld Mode=%s Width=%d RX=0 TX=%d\n"
                  "Split=%d SatMode=0\nRig=%s\nApp=Pelora\nVersion=20210506 1.0.0\n",
                  receive_hz(p), mode.c_str(), width, split ? 0 : 1, vfo_b_hz(p), mode.c_str(), width,
                  split ? 1 : 0, split ? 1 : 0, std::string(profile(p).name).c_str());
    char crc[32];
    std::snprintf(crc, sizeof crc, "CRC=0x%08lx\n", static_cast<unsigned long>(crc32(text)));
    Answer a;
    a.text = std::string(text) + crc + "\n";
    return a;
}

Answer text(std::string s) {
    Answer a;
    a.text = std::move(s);
    return a;
}

}  // namespace

Answer serve_info(Panel& p, const Request& r) {
    switch (r.command) {
        case Command::get_vfo_info:
            return vfo_info(p, r.args[0]);
        case Command::get_rig_info:
            return rig_info(p);
        case Command::get_modes:
            return text(mode_list(p));
        case Command::get_vfo_list:
            return answer_values({"VFOA VFOB "});
        case Command::dump_state:
            return text(dump_state(p));
        case Command::dump_caps:
            return text(dump_caps(p));
        case Command::get_lock_mode:
            // The panel never locks the radio's mode.
            return answer_values({"0"});
        default:
            return answer_code(rigctl::kUnavailable);
    }
}

}  // namespace pelora
