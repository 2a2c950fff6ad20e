// The panel's state: one Panel made of parts, each a struct of its own
// concern. Operations are free functions; each takes the Panel, or only
// the parts it uses where that says more.
#pragma once

#include "core/bands.h"
#include "core/configuration.h"
#include "core/control_clients.h"
#include "core/debug_file.h"
#include "core/faults_said.h"
#include "core/key_entry.h"
#include "core/link_state.h"
#include "core/main_window.h"
#include "core/radio_state.h"
#include "core/services.h"
#include "core/voice_state.h"

namespace pelora {

struct Panel {
    Services services;
    Configuration config;
    Link link;
    RadioSettings radio;
    KeyEntry entry;
    Bands bands;
    ControlClients control;
    FaultsSaid faults;
    MainWindow main_window;
    DebugLog debug;
    VoiceState voice;
};

// The panel's version and the texts derived from it.
inline constexpr const char* kVersion = "2.9f";

}  // namespace pelora
