// The first start from the desktop's menu, in a folder without pelora.cfg:
// the panel offers to find the radio. Enter runs Koravin (from the panel's
// own folder, in the working directory); once it has written the
// configuration the panel starts with it, and when it found nothing the
// offer is made again. Escape, or the close box, ends the run.
#pragma once

#include "core/panel.h"
#include "shell/startup.h"

namespace pelora {

struct FirstStart {
    enum class Step { offering, finding, closing, done };
    Step step = Step::offering;
    Start result = Start::failed;
};

// Says and shows the offer.
void offer_to_find_radio(Panel& p, FirstStart& f);
// One window event of the first start; a timer tick looks whether Koravin
// has ended.
void handle_first_start_event(Panel& p, FirstStart& f, const WindowEvent& event);
// The offer, then the window's events until the panel has started or the
// user has ended it.
Start run_first_start(Panel& p);

}  // namespace pelora
