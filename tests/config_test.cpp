// Reading pelora.cfg: eight lines by position, any line end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/config.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

// Checks how the lines of pelora.cfg end up in a panel's settings. A table of cases hands lines
// straight to apply_configuration on a fresh Panel and compares the fields, so lines that are
// absent or too short show the defaults. Other tests go through a file and read_configuration, to
// cover line ends and a byte-order mark, or through a whole Scenario start, to cover a missing
// file and an empty port. Meaning comes from a line's position, so the order of the strings in
// each test matters.
struct ConfigCase {
    const char* what;
    std::vector<std::string> lines;
    // These are filled by position in the table, so their order here must match the rows. The two
    // powers differ: "power=50" expects 50 with a maximum of 100, while "power=200" expects 200
    // for both.
    int com_port, baud_rate, power, max_power;
    bool swr_speech;
    TunerMode tuner_mode;
    std::optional<Band> top_band;
    bool power_switching, debug_log;
};

class ConfigLines : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigLines, SetTheirFields) {
    const ConfigCase& c = GetParam();
    // A new Panel for each case keeps one row's settings out of the next and lets the defaults
    // show.
    Panel p;
    apply_configuration(p, c.lines);
    EXPECT_EQ(p.config.com_port, c.com_port);
    EXPECT_EQ(p.config.baud_rate, c.baud_rate);
    // The power in use is held in the radio state, its upper limit in the configuration, so one
    // line of the file is checked in two places.
    EXPECT_EQ(p.radio.power_watts, c.power);
    EXPECT_EQ(p.config.max_power_watts, c.max_power);
    EXPECT_EQ(p.config.swr_speech, c.swr_speech);
    EXPECT_EQ(p.config.tuner_mode, c.tuner_mode);
    EXPECT_EQ(p.config.top_band, c.top_band);
    EXPECT_EQ(p.config.power_switching, c.power_switching);
    EXPECT_EQ(p.config.debug_log, c.debug_log);
}

// Rows with fewer than eight lines also pin the defaults: 100 W, no top band,
// TunerMode::radio_tunes and every switch off. "power=1000" is expected to leave 100 W in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLines,
    ::testing::Values(
        ConfigCase{"full", {"com=3", "speed=9600", "power=100", "swr=1", "tun=2", "topband=6", "switch=1", "debug=1"},
                   3, 9600, 100, 100, 1, TunerMode::tune_then_carrier, Band::m6, 1, 1},
        ConfigCase{"two-digit port", {"com=12", "speed=57600"}, 12, 57600, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        // The finder writes ports above 99 as they are: the whole number counts.
        ConfigCase{"three-digit port", {"com=123", "speed=4800"}, 123, 4800, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"any label", {"COM 7", "baud: 19200"}, 7, 19200, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        // Line 1 as people write it by hand.
        ConfigCase{"blanks around the equals sign", {"com = 3", "speed=9600"}, 3, 9600, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        // Every line as written by hand: blanks around "=" and at the end
        // do not move the value's column.
        ConfigCase{"blanks around every equals sign",
                   {"com = 3", "speed = 4800", "power = 50", "swr =\t1", "tun= 2", "topband =6", "switch = 1", "debug = 1"},
                   3, 4800, 50, 100, 1, TunerMode::tune_then_carrier, Band::m6, 1, 1},
        ConfigCase{"blanks at the end of every line",
                   {"com=3 ", "speed=4800\t", "power=200  ", "swr=1 ", "tun=1 ", "topband=2 ", "switch=1 ", "debug=1 "},
                   3, 4800, 200, 200, 1, TunerMode::carrier_only, Band::m2, 1, 1},
        ConfigCase{"Windows port name", {"com=COM3", "speed=9600"}, 3, 9600, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"trailing blanks", {"com=3  ", "speed=9600"}, 3, 9600, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"upper case and a tab", {"COM=\tcom12", "speed=9600"}, 12, 9600, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"power 200", {"com=1", "speed=1", "power=200"}, 1, 1, 200, 200, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"power 50", {"com=1", "speed=1", "power=50"}, 1, 1, 50, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"power 5", {"com=1", "speed=1", "power=5"}, 1, 1, 5, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"power line too long", {"com=1", "speed=1", "power=1000"}, 1, 1, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"empty", {}, 0, 0, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0},
        ConfigCase{"short lines", {"", "", "", "swr", "tu", "top", "pw", "d"}, 0, 0, 100, 100, 0, TunerMode::radio_tunes, std::nullopt, 0, 0}),
    [](const ::testing::TestParamInfo<ConfigCase>& config) {
        // GoogleTest takes only letters, digits and underscores in these names, so "power 50"
        // becomes "power_50". Two labels must still differ after that replacement.
        std::string name = config.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(ConfigFile, ReadsTheSameWithAnyLineEnd) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        Scenario s;
        std::string text;
        // The last line gets an end too, so the text finishes with a complete line.
        for (const std::string& l : default_config()) text += l + end;
        s.write_file("pelora.cfg", text);
        // A failed ASSERT leaves the whole test, so the remaining line ends would not be tried.
        ASSERT_TRUE(read_configuration(s.panel).ok());
        EXPECT_EQ(s.panel.config.com_port, 3);
        EXPECT_EQ(s.panel.config.baud_rate, 9600);
        EXPECT_EQ(s.panel.config.top_band, Band::cm70);
        EXPECT_EQ(s.panel.config.debug_log, 0);
    }
}

// An editor's byte-order mark does not hide line 1.
TEST(ConfigFile, AByteOrderMarkIsNotPartOfLineOne) {
    Scenario s;
    // The literal is split after the mark because "c" is a hex digit: written together, \xBF would
    // swallow the "c" of "com".
    s.write_file("pelora.cfg", "\xEF\xBB\xBF" "com=3\r\nspeed=4800\r\n");
    ASSERT_TRUE(read_configuration(s.panel).ok());
    EXPECT_EQ(s.panel.config.com_port, 3);
    EXPECT_EQ(s.panel.config.baud_rate, 4800);
}

// The commented example shipped with the programs: its settings read as its
// comments say.
TEST(ConfigFile, TheShippedExampleReadsAsItsCommentsSay) {
    // Binary mode keeps the file's own line ends, so split_lines sees them unconverted on Windows
    // too.
    std::ifstream file(PELORA_SAMPLE_CONFIG, std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines = split_lines(text);
    Panel p;
    apply_configuration(p, lines);
    EXPECT_EQ(p.config.com_port, 1);
    EXPECT_EQ(p.config.baud_rate, 9600);
    EXPECT_EQ(p.radio.power_watts, 100);
    EXPECT_EQ(p.config.swr_speech, 1);
    EXPECT_EQ(p.config.tuner_mode, TunerMode::radio_tunes);
    EXPECT_EQ(p.config.top_band, Band::cm70);
    EXPECT_EQ(p.config.power_switching, 0);
    EXPECT_EQ(p.config.debug_log, 0);
    EXPECT_EQ(p.config.rigctl_port, std::nullopt);
    EXPECT_EQ(p.config.rigctl_address, "127.0.0.1");
}

TEST(ConfigFile, NetworkControlLinesTakeBlanksAroundTheEqualsSign) {
    Panel p;
    apply_configuration(p, {"com=3", "speed=9600", "", "", "", "", "", "", "rigctl = 4532 ", "rigctladdr = ::1 "});
    EXPECT_EQ(p.config.rigctl_port, 4532);
    EXPECT_EQ(p.config.rigctl_address, "::1");
}

TEST(ConfigFile, MissingFileSpeaksAndTouchesNothing) {
    Scenario s;
    EXPECT_FALSE(s.start(false));
    // What to do is said as well as printed.
    EXPECT_EQ(s.words(), (std::vector<std::string>{"pel", "2", "point", "9", "cfgnf", "cfghelp"}));
    // Must be an ASSERT, since the next check indexes the first element.
    ASSERT_EQ(s.error_lines().size(), 1u);
    // rfind with position 0 gives 0 only when the line starts with this text; the folder that
    // follows is left unchecked.
    EXPECT_EQ(s.error_lines()[0].rfind("pelora: pelora.cfg not found in ", 0), 0u) << s.error_lines()[0];
    EXPECT_TRUE(s.port.opens.empty());
    EXPECT_FALSE(s.file_exists("savmem.dat"));
    EXPECT_FALSE(s.file_exists("debug.dat"));
}

TEST(ConfigFile, EmptyPortRunsWithoutARadio) {
    Scenario s;
    s.write_config({"com=", "speed=9600"});
    ASSERT_TRUE(s.start());
    // Two simulated seconds of ticks, long enough to show that no polling starts later.
    s.run_for(2000);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.panel.link.connected, 0);
    s.key('F');
    // Only the last clip is compared, because the words spoken at start-up come before it.
    EXPECT_EQ(s.words().back(), "nc");
}

}  // namespace
}  // namespace pelora::testing
