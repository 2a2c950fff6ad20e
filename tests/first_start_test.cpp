// The first start from the desktop's menu without pelora.cfg: the offer,
// Koravin run by the panel (a fake program that writes the configuration
// as Koravin would), and the panel starting with what it wrote.
#include <gtest/gtest.h>

#include "keys/vk.h"
#include "shell/first_start.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Koravin as the panel sees it: it ends at the `runs_for`th look, having
// written pelora.cfg when it "found" the radio.
class FakeFinder : public ChildProgram {
public:
    explicit FakeFinder(Scenario& s) : scenario_(s) {}

    bool start(const std::string& name, const std::vector<std::string>& arguments, std::string& error) override {
        starts.push_back(name);
        args = arguments;
        if (missing) error = "/opt/pelora/bin/koravin: No such file or directory";
        looks_ = 0;
        running_ = !missing;
        return !missing;
    }
    void send_key(char key) override { keys += key; }
    bool finished(int& exit_code) override {
        exit_code = exit_code_;
        if (!running_) return true;
        if (++looks_ < runs_for && keys.empty()) return false;
        running_ = false;
        exit_code_ = !keys.empty() ? 1 : finds ? 0 : 1;
        if (exit_code_ == 0) scenario_.write_config(default_config());
        exit_code = exit_code_;
        return true;
    }

    int runs_for = 3;
    bool finds = true;
    bool missing = false;
    Strings starts;
    std::vector<std::string> args;
    std::string keys;

private:
    Scenario& scenario_;
    int looks_ = 0;
    bool running_ = false;
    int exit_code_ = -1;
};

struct FirstStartRig {
    FirstStartRig() {
        s.panel.services.finder = &finder;
        s.panel.services.offer_finder = true;
    }
    // start_panel up to the offer, then the queued events.
    Start run(const std::vector<WindowEvent>& events) {
        EXPECT_EQ(start_panel(s.panel), Start::no_configuration);
        s.window.queued.assign(events.begin(), events.end());
        return run_first_start(s.panel);
    }
    Scenario s;
    FakeFinder finder{s};
};

const WindowEvent kEnter{EventKind::key_down, vk::enter};
const WindowEvent kEscape{EventKind::key_down, vk::escape};
const WindowEvent kTick{EventKind::timer, 0};

TEST(FirstStart, EnterRunsKoravinAndThePanelStartsWithWhatItWrote) {
    FirstStartRig rig;
    EXPECT_EQ(rig.run({kEnter, kTick, kTick, kTick}), Start::started);

    // Not found, then the offer instead of the advice to run Koravin.
    EXPECT_EQ(rig.s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "findoffer"}));
    EXPECT_EQ(rig.finder.starts, (Strings{"koravin"}));
    EXPECT_TRUE(rig.finder.args.empty());
    // The start-up tune with the configuration Koravin wrote, on its port.
    EXPECT_EQ(rig.s.sent(), (Strings{"FA00007100000;", "MD1;", "SH07;"}));
    EXPECT_EQ(rig.s.port.baud, 9600);
    EXPECT_EQ(rig.s.window.text_at(300, 10), "*** Pelora V 2.9f ***");
    EXPECT_EQ(rig.s.window.timer_ms, 0);
    // And it runs: the radio answers on that port.
    rig.s.panel.main_window.running = true;
    rig.s.connect();
    EXPECT_TRUE(rig.s.panel.link.connected);
}

TEST(FirstStart, EscapeEndsWithoutRunningKoravin) {
    FirstStartRig rig;
    EXPECT_EQ(rig.run({kEscape, kEnter}), Start::failed);
    EXPECT_EQ(rig.s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "findoffer", "quit"}));
    EXPECT_TRUE(rig.finder.starts.empty());
    EXPECT_TRUE(rig.s.port.opens.empty());
    EXPECT_FALSE(rig.s.file_exists("pelora.cfg"));
}

TEST(FirstStart, NothingFoundOffersAgain) {
    FirstStartRig rig;
    rig.finder.finds = false;
    EXPECT_EQ(rig.run({kEnter, kTick, kTick, kTick, kTick, kEscape}), Start::failed);
    // Koravin said its own result; the panel then offers again.
    EXPECT_EQ(rig.s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "findoffer", "findoffer", "quit"}));
    EXPECT_EQ(rig.finder.starts.size(), 1u);
    EXPECT_FALSE(rig.s.file_exists("pelora.cfg"));
}

// While Koravin searches, Q (also with Caps Lock) and Escape stop it, as
// its own q does; the close box stops it and ends the run once it has ended.
TEST(FirstStart, KeysAndTheCloseBoxStopTheSearch) {
    struct Case {
        const char* what;
        WindowEvent stop;
        Start result;
        Strings words_after_offer;
    } cases[] = {
        {"Q", {EventKind::key_down, 'Q'}, Start::failed, {"findoffer", "quit"}},
        {"Escape", kEscape, Start::failed, {"findoffer", "quit"}},
        {"close box", {EventKind::close_request, 0}, Start::failed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstStartRig rig;
        rig.finder.runs_for = 100;
        std::vector<WindowEvent> events = {kEnter, kTick, {EventKind::key_down, 'M'}, c.stop, kTick};
        if (c.stop.kind != EventKind::close_request) events.push_back(kEscape);
        EXPECT_EQ(rig.run(events), c.result);
        EXPECT_EQ(rig.finder.keys, "q");
        Strings words = rig.s.words();
        EXPECT_EQ(Strings(words.begin() + 6, words.end()), c.words_after_offer);
        EXPECT_TRUE(rig.s.port.opens.empty());
    }
}

TEST(FirstStart, OtherKeysRepeatTheOfferModifiersDoNot) {
    FirstStartRig rig;
    EXPECT_EQ(rig.run({{EventKind::key_down, 'H'}, {EventKind::key_down, vk::shift},
                       {EventKind::key_down, vk::caps_lock}, {EventKind::key_up, 'H'}, kTick, kEscape}),
              Start::failed);
    EXPECT_EQ(rig.s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "findoffer", "findoffer", "quit"}));
}

TEST(FirstStart, KoravinThatCannotBeStartedIsSaidAndEnds) {
    FirstStartRig rig;
    rig.finder.missing = true;
    EXPECT_EQ(rig.run({kEnter, kTick}), Start::failed);
    EXPECT_EQ(rig.s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "findoffer", "fndnf"}));
    Strings lines = rig.s.error_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "pelora: koravin could not be started (/opt/pelora/bin/koravin: No such file or directory). "
                        "Run koravin in " + rig.s.dir().string() + " yourself, then start Pelora again.");
}

// Started from a terminal, the panel says what to do and ends as before.
TEST(FirstStart, IsOnlyOfferedWhenTheMenuStartedThePanel) {
    Scenario s;
    FakeFinder finder{s};
    s.panel.services.finder = &finder;
    EXPECT_EQ(start_panel(s.panel), Start::no_configuration);
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "cfgnf", "cfghelp"}));
    EXPECT_TRUE(finder.starts.empty());
}

}  // namespace
}  // namespace pelora::testing
