// The finder's whole run: title, spoken result and the configuration
// file it rewrites, against the simulated radio.
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/files.h"
#include "finder_rig.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"
#include "radio.h"

namespace pelora::testing {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// The end goes after the last line too, and no lines give an empty string. A file whose last line
// has no end therefore has to be spelled out as a literal, as last_line_unended does below.
std::string joined(const Lines& lines, const char* end) {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}
std::string crlf(const Lines& lines) { return joined(lines, "\r\n"); }

// The title words come first, and "fcps" is spoken by the scan itself before it opens a port.
// Tests add to this list the words they expect after that.
const Lines kStartWords = {"korv", "1", "point", "0", "kors", "fcps"};

Lines panel_config() {
    return {"com=3", "speed=9600", "power=100", "swr=0", "tun=0", "topband=7", "switch=0", "debug=0"};
}

// Lines 3 to 8 of panel_config().
Lines panel_settings() {
    Lines all = panel_config();
    return Lines(all.begin() + 2, all.end());
}

// Both ends are included: numbered(9, 40) gives 32 lines, from "line9" to "line40".
Lines numbered(int first, int last) {
    Lines out;
    for (int n = first; n <= last; ++n) out.push_back("line" + std::to_string(n));
    return out;
}

// The first list is taken by value and extended, so constants such as kStartWords can be passed
// and stay as they are.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rig with the radio on `port`, answering only at `speed`.
struct RadioRig : FinderRig {
    // The simulated line holds the address of this rig's own radio. A copied rig would still have
    // its line leading to the first rig's radio, so build each rig in place.
    RadioRig(int radio_port, int speed) {
        radio.set_answer_baud(speed);
        sim.attach(radio_port, SimLine{&radio, 20});
    }
    radiosim::Radio radio;
};

// Reads each name in the directory, so comparing the result with a whole map also shows a file
// left over or gone missing. It suits directories of plain readable files; the tests with a FIFO,
// a subdirectory or an unreadable file look at names() instead.
Files directory(const ScratchDir& dir) {
    Files out;
    for (const std::string& name : dir.names()) out[name] = dir.read(name);
    return out;
}

TEST(RunFinder, TitleLineComesFirst) {
    RadioRig rig(2, 57600);
    rig.dir.write("pelora.cfg", crlf(panel_config()));
    EXPECT_EQ(run_finder(rig.finder), 0);
    ASSERT_GE(rig.console.lines.size(), 2u);
    // Nothing is attached to port 1, and a port that does not exist gets no line, so the title is
    // followed at once by port 2.
    EXPECT_EQ(Lines(rig.console.lines.begin(), rig.console.lines.begin() + 2),
              (Lines{"*** Koravin V1.0d ***", "Com: 2 "}));
    EXPECT_EQ(rig.audio.played().front().name, "korv");
}

// The result is printed as well as spoken, and the exit code tells a
// script whether the configuration now names the radio.
TEST(RunFinder, PrintsItsResultAndExitsZeroOnlyWhenTheFileWasWritten) {
    struct Case {
        const char* what;
        bool radio, config, read_only, stop;
        Lines result;
        int exit_code;
    } cases[] = {
        {"written", true, true, false, false,
         {"Radio found on COM2 at 57600 baud.", "pelora.cfg updated: com=2, speed=57600."}, 0},
        {"no file", true, false, false, false,
         {"Radio found on COM2 at 57600 baud.",
          "pelora.cfg written: com=2, speed=57600, the other settings as in the example."}, 0},
        {"not found", false, true, false, false,
         {"No radio found on any port at any speed. Check the cable and that the radio is on, then run "
          "koravin again."}, 1},
        {"stopped", true, true, false, true, {"Search stopped: nothing written."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RadioRig rig(2, 57600);
        // The port stays attached and is still probed at each speed; with its power off the radio
        // just never answers. That is a different path from a port that does not exist.
        if (!c.radio) rig.radio.set_power(false);
        if (c.config) rig.dir.write("pelora.cfg", crlf(panel_config()));
        // Each entry answers one keyboard check, and -1 means no key. The scan checks before a
        // port and again before each of its speeds, so the q at the second check comes before
        // anything is sent to the radio on port 2.
        if (c.stop) rig.console.keys = {-1, 'q'};
        EXPECT_EQ(run_finder(rig.finder), c.exit_code);
        Lines& lines = rig.console.lines;
        ASSERT_GE(lines.size(), c.result.size());
        // Compared from the end, because the title and the port lines come before the result and
        // their number differs from case to case.
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(c.result.size()), lines.end()), c.result);
        if (c.stop) {
            EXPECT_EQ(rig.audio.words().back(), "fcstop");
        }
    }
}

// Nothing found while ports were skipped: what the operator can mend is said
// first, a permission before a port in use, then "not found".
TEST(RunFinder, NothingFoundSaysThePermissionFirst) {
    FinderRig rig;
    // The two ports are neighbours but are skipped for different reasons, so they are announced
    // one by one. With the same reason they would be joined into one run, "ports 1 to 2".
    SimLine denied;
    denied.no_permission = true;
    SimLine held;
    held.busy = true;
    rig.sim.attach(1, denied);
    rig.sim.attach(2, held);
    rig.dir.write("pelora.cfg", crlf(panel_config()));

    EXPECT_EQ(run_finder(rig.finder), 1);

    // The reason for each port is spoken during the scan. The advice comes once the scan is over,
    // one clip for each kind of trouble, and "rnf" closes the run.
    EXPECT_EQ(rig.audio.words(), concat(kStartWords, {"port", "1", "noperm", "port", "2", "inuse",
                                                      "permhelp", "busyhelp", "rnf"}));
    EXPECT_EQ(rig.console.lines,
              (Lines{"*** Koravin V1.0d ***", "Com: 1 skipped: no permission to open /dev/sim1.",
                     "Com: 2 skipped: /dev/sim2 is in use by another program.",
                     "No permission to open some serial ports: join the group that owns them (on Debian: "
                     "sudo adduser $USER dialout), then log in again and run koravin again.",
                     "Some serial ports are in use by another program: close it (a logger, a rig control "
                     "program), then run koravin again.",
                     "No radio found on any port at any speed. Check the cable and that the radio is on, then "
                     "run koravin again."}));
    EXPECT_EQ(rig.dir.read("pelora.cfg"), crlf(panel_config()));
}

// A new pelora.cfg is the example installed with the programs, with the
// port and speed found, in CR LF lines: the panel reads every setting of it.
TEST(RunFinder, NewConfigurationIsTheInstalledExample) {
    // Binary mode hands over the sample's line ends untouched. The path is a macro that has to be
    // defined when this test is compiled.
    std::ifstream file(PELORA_SAMPLE_CONFIG, std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses around the first argument are needed: without them C++ reads this line
    // as the declaration of a function named example.
    std::string example((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Lines lines = split_lines(example);
    lines[0] = "com=12";
    lines[1] = "speed=4800";
    EXPECT_EQ(new_configuration(12, 4800), crlf(lines));
}

struct SpokenCase {
    int port;
    int speed;
    Lines result_words;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// SpokenCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const SpokenCase& c, std::ostream* os) { *os << "port " << c.port << " at " << c.speed; }

class SpokenResult : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenResult, SaysPortAndSpeedDigitByDigit) {
    const SpokenCase& c = GetParam();
    RadioRig rig(c.port, c.speed);
    rig.dir.write("pelora.cfg", crlf(panel_config()));

    EXPECT_EQ(run_finder(rig.finder), 0);

    // words() leaves out the "delay" clips that spoken() keeps, so the order of the words is
    // checked here and the pauses are checked separately below.
    EXPECT_EQ(rig.audio.words(), concat(concat(kStartWords, c.result_words), {"cfuep"}));
    // A pause after "baud", the file update, then a pause and "cfuep".
    Lines spoken = rig.audio.spoken();
    ASSERT_GE(spoken.size(), 4u);
    EXPECT_EQ(Lines(spoken.end() - 4, spoken.end()), (Lines{"baud", "delay", "delay", "cfuep"}));
}

// The ports have one, two and three digits, up to 256, the last one scanned. The speeds include
// both ends of the list, 115200, tried first, and 1200, tried last. Port 12 must be said as "1",
// "2" and not as a number.
INSTANTIATE_TEST_SUITE_P(
    Results, SpokenResult,
    ::testing::Values(
        SpokenCase{4, 38400, {"radiofound", "4", "speed", "3", "8", "4", "0", "0", "baud"}},
        SpokenCase{12, 1200, {"radiofound", "1", "2", "speed", "1", "2", "0", "0", "baud"}},
        SpokenCase{1, 115200, {"radiofound", "1", "speed", "1", "1", "5", "2", "0", "0", "baud"}},
        SpokenCase{256, 9600, {"radiofound", "2", "5", "6", "speed", "9", "6", "0", "0", "baud"}}),
    [](const ::testing::TestParamInfo<SpokenCase>& p) {
        // GoogleTest allows only letters, digits and underscores in these names and wants each one
        // unique: the first case becomes port4_38400.
        return "port" + std::to_string(p.param.port) + "_" + std::to_string(p.param.speed);
    });

// The working directory before and after a run that finds the radio.
struct ConfigCase {
    const char* name;
    // File names with their bytes. The test writes these before the run and compares the whole
    // directory with the second map afterwards, so a file that must stay as it was has to be
    // listed in both.
    Files before;
    int port;
    int speed;
    Files after;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigUpdate : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigUpdate, RewritesFirstTwoLinesOfTheChosenFile) {
    const ConfigCase& c = GetParam();
    RadioRig rig(c.port, c.speed);
    for (const auto& [name, bytes] : c.before) rig.dir.write(name, bytes);

    // The case is recognised by its name, so renaming it in the list below must be matched here;
    // otherwise "cfuep" would be expected where the finder says "cfnew".
    bool created = std::string(c.name) == "no_configuration_file";
    EXPECT_EQ(run_finder(rig.finder), 0);

    EXPECT_EQ(directory(rig.dir), c.after);
    EXPECT_EQ(rig.audio.words().back(), created ? "cfnew" : "cfuep");
}

const std::string kLong(1000, 'p');
const Lines kRewritten = concat({"com=4", "speed=38400"}, panel_settings());
// Forty lines of settings and the operator's notes, one of them long.
Lines forty_lines() {
    Lines lines = concat(panel_config(), numbered(9, 40));
    lines[20] = "# " + kLong;
    lines[30] = "";
    return lines;
}
Lines rewritten_forty_lines() {
    Lines lines = forty_lines();
    lines[0] = "com=4";
    lines[1] = "speed=38400";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigUpdate,
    ::testing::Values(
        // Written back under the name it was found by, with no new entry.
        ConfigCase{"pelora_eight_lines", {{"pelora.cfg", crlf(panel_config())}}, 4, 38400,
                   {{"pelora.cfg", crlf(kRewritten)}}},
        // Lines ended by lone CRs, then an empty line ended by LF: the
        // break written after line 2 must not swallow the empty line.
        ConfigCase{"lone_cr_before_an_empty_line",
                   {{"pelora.cfg", "com=1\rspeed=9600\n\npower=50\r\n"}}, 4, 38400,
                   {{"pelora.cfg", "com=4\r\nspeed=38400\r\n\npower=50\r\n"}}},
        ConfigCase{"pelora_chosen_over_damura",
                   {{"damura.cfg", "com=1\r\nspeed=4800\r\n"}, {"pelora.cfg", crlf(panel_config())}}, 4, 38400,
                   {{"damura.cfg", "com=1\r\nspeed=4800\r\n"}, {"pelora.cfg", crlf(kRewritten)}}},
        ConfigCase{"sivena_chosen_over_damura",
                   {{"damura.cfg", "com=1\r\nspeed=4800\r\n"}, {"sivena.cfg", "com=2\r\nspeed=1200\r\nx=1\r\n"}},
                   4, 38400,
                   {{"damura.cfg", "com=1\r\nspeed=4800\r\n"}, {"sivena.cfg", "com=4\r\nspeed=38400\r\nx=1\r\n"}}},
        ConfigCase{"damura_alone", {{"damura.cfg", "com=1\r\nspeed=4800\r\nd=7\r\n"}}, 2, 19200,
                   {{"damura.cfg", "com=2\r\nspeed=19200\r\nd=7\r\n"}}},
        // Written new from the example installed with the programs.
        ConfigCase{"no_configuration_file", {{"notes.txt", "com=9\r\n"}}, 4, 38400,
                   {{"notes.txt", "com=9\r\n"}, {"pelora.cfg", new_configuration(4, 38400)}}},
        // Lines 1 and 2 end as the file's lines do; every other byte stays.
        ConfigCase{"lf_line_ends", {{"pelora.cfg", joined(panel_config(), "\n")}}, 4, 38400,
                   {{"pelora.cfg", joined(kRewritten, "\n")}}},
        ConfigCase{"cr_line_ends", {{"pelora.cfg", joined(panel_config(), "\r")}}, 4, 38400,
                   {{"pelora.cfg", joined(kRewritten, "\r")}}},
        ConfigCase{"mixed_line_ends", {{"pelora.cfg", "com=1\nspeed=1200\r\npower=50\r\r\nswr=1\r"}}, 4, 38400,
                   {{"pelora.cfg", "com=4\nspeed=38400\npower=50\r\r\nswr=1\r"}}},
        ConfigCase{"last_line_unended", {{"pelora.cfg", "com=1\r\nspeed=1200\r\npower=50"}}, 4, 38400,
                   {{"pelora.cfg", "com=4\r\nspeed=38400\r\npower=50"}}},
        ConfigCase{"empty_lines_kept",
                   {{"pelora.cfg", crlf({"com=1", "speed=4800", "power=100", "", "tun=0", "topband=7", "",
                                         "debug=1", "", ""})}},
                   4, 38400,
                   {{"pelora.cfg", crlf({"com=4", "speed=38400", "power=100", "", "tun=0", "topband=7", "",
                                         "debug=1", "", ""})}}},
        ConfigCase{"forty_lines_one_long", {{"pelora.cfg", crlf(forty_lines())}}, 4, 38400,
                   {{"pelora.cfg", crlf(rewritten_forty_lines())}}},
        ConfigCase{"port_above_99", {{"pelora.cfg", crlf(panel_config())}}, 123, 38400,
                   {{"pelora.cfg", crlf(concat({"com=123", "speed=38400"}, panel_settings()))}}},
        ConfigCase{"empty_file", {{"pelora.cfg", ""}}, 4, 38400, {{"pelora.cfg", "com=4\r\nspeed=38400\r\n"}}},
        ConfigCase{"one_line", {{"pelora.cfg", "com=1\n"}}, 4, 38400, {{"pelora.cfg", "com=4\nspeed=38400\n"}}},
        ConfigCase{"stray_bytes_kept", {{"pelora.cfg", "com=1\r\nspeed=1200\r\np\0w\xff\r\n"s}},
                   4, 38400, {{"pelora.cfg", "com=4\r\nspeed=38400\r\np\0w\xff\r\n"s}}}),
    [](const ::testing::TestParamInfo<ConfigCase>& p) { return std::string(p.param.name); });

TEST(RunFinder, ReplacesTheFileInsteadOfWritingIntoIt) {
    // A second link to the old file keeps the old bytes: the new
    // configuration went into a new file that took the name.
    RadioRig rig(4, 38400);
    rig.dir.write("pelora.cfg", crlf(panel_config()));
    // Both names lead to the same inode here, so writing in place would change old.cfg as well.
    ASSERT_EQ(link(rig.dir.file("pelora.cfg").c_str(), rig.dir.file("old.cfg").c_str()), 0);

    run_finder(rig.finder);

    EXPECT_EQ(directory(rig.dir),
              (Files{{"old.cfg", crlf(panel_config())}, {"pelora.cfg", crlf(kRewritten)}}));
}

TEST(RunFinder, FailedWriteLeavesOldConfigurationWhole) {
    RadioRig rig(4, 38400);
    rig.dir.write("pelora.cfg", crlf(panel_config()));
    {
        // The first two new lines alone, com=4 and speed=38400 with CR LF, take 7 + 13 = 20 bytes,
        // so a limit of 10 stops the write partway through the second. The block ends the limit's
        // scope before the results are checked.
        FileSizeLimit limit(10);
        ASSERT_TRUE(limit.applied());
        EXPECT_EQ(run_finder(rig.finder), 1);
    }
    EXPECT_EQ(rig.console.lines.back(), "pelora.cfg could not be rewritten: it is left as it was.");
    // The whole directory is compared, so a partly written new file left beside the old one would
    // fail the test too.
    EXPECT_EQ(directory(rig.dir), (Files{{"pelora.cfg", crlf(panel_config())}}));
    EXPECT_EQ(rig.audio.words().back(), "cfnw");
    EXPECT_NE(rig.errors.str().find("pelora.cfg"), std::string::npos);
}

// A configuration file that exists but cannot be read whole, or cannot be
// replaced, is left as it is (bytes, kind and mode), and the operator hears
// that it could not be written, not that there was none.
struct KeptCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. What they
    // need comes through the directory, in which they must create pelora.cfg.
    void (*make)(const ScratchDir& dir);
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class NotRewritten : public ::testing::TestWithParam<KeptCase> {};

// Uses lstat so that a symbolic link would be described itself and not its target. If the call
// fails the result stays all zeros, so a file that vanished during the run shows up as a changed
// inode and mode.
struct stat status_of(const std::string& file) {
    struct stat st {};
    lstat(file.c_str(), &st);
    return st;
}

// Kept outside the parameterised test because the unreadable case runs the same checks as another
// user. The radio is found each time; only the writing of the result is refused.
void run_and_expect_kept(const KeptCase& c) {
    RadioRig rig(4, 38400);
    c.make(rig.dir);
    std::string file = rig.dir.file("pelora.cfg");
    struct stat before = status_of(file);
    // Only a regular file with some read bit set is read: a FIFO would block here and a directory
    // has no bytes to compare. An empty string means that the contents are not compared below, and
    // the inode and mode carry the check.
    std::string bytes = S_ISREG(before.st_mode) && (before.st_mode & 0444) ? rig.dir.read("pelora.cfg") : "";

    EXPECT_EQ(run_finder(rig.finder), 1);
    EXPECT_EQ(rig.console.lines.back(), "pelora.cfg could not be rewritten: it is left as it was.");

    Lines words = rig.audio.words();
    // The result is spoken in full, down to "baud", before the failure is announced: the operator
    // still learns the port and speed.
    EXPECT_EQ(Lines(words.end() - 2, words.end()), (Lines{"baud", "cfnw"}));
    struct stat after = status_of(file);
    // A file replaced under the same name would have another inode even if its bytes were equal.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (!bytes.empty()) {
        EXPECT_EQ(rig.dir.read("pelora.cfg"), bytes);
    }
    // Looks for a new file left behind after the refusal. Only names are listed, since reading
    // each entry would block on the FIFO case.
    EXPECT_EQ(rig.dir.names().count("pelora.cfg.new"), 0u);
    // Only the unreadable case creates this file. It must not be updated in place of the
    // pelora.cfg that could not be read.
    if (rig.dir.names().count("damura.cfg")) {
        EXPECT_EQ(rig.dir.read("damura.cfg"), "com=1\r\nspeed=4800\r\n");
    }
    EXPECT_NE(rig.errors.str().find("pelora.cfg"), std::string::npos) << rig.errors.str();
}

TEST_P(NotRewritten, LeavesTheFileAndSaysItCouldNotBeWritten) { run_and_expect_kept(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Files, NotRewritten,
    ::testing::Values(
        KeptCase{"read_only",
                 [](const ScratchDir& d) {
                     d.write("pelora.cfg", crlf(panel_config()));
                     // The mode is changed after the write, which would need write permission. On
                     // POSIX systems a rename over a read-only file succeeds if the directory is
                     // writable, so it is not enough for the finder to wait for the rename to
                     // fail.
                     chmod(d.file("pelora.cfg").c_str(), 0444);
                 }},
        // Opening a FIFO to read would wait for a writer for ever.
        KeptCase{"fifo", [](const ScratchDir& d) { mkfifo(d.file("pelora.cfg").c_str(), 0644); }},
        KeptCase{"directory",
                 [](const ScratchDir& d) { std::filesystem::create_directory(d.file("pelora.cfg")); }},
        // Rewritten from its first 64 KiB, it would lose the rest.
        KeptCase{"too_large",
                 [](const ScratchDir& d) {
                     // The settings take 74 bytes, so the file is 200076 bytes long, far above
                     // 65536. Its first two lines are ordinary ones, so a shortened read would
                     // look like a good configuration.
                     d.write("pelora.cfg", crlf(panel_config()) + std::string(200000, 'x') + "\r\n");
                 }}),
    [](const ::testing::TestParamInfo<KeptCase>& p) { return std::string(p.param.name); });

TEST(RunFinder, UnreadableConfigurationIsLeftAloneForAnUnprivilegedUser) {
    // Root would read the file. Nor is it passed over for the sibling
    // program's file.
    bool ran = as_unprivileged_user([] {
        // The rig is built inside the lambda, so the scratch files are made by the same user who
        // then runs the finder.
        run_and_expect_kept({"unreadable", [](const ScratchDir& d) {
                                 d.write("damura.cfg", "com=1\r\nspeed=4800\r\n");
                                 d.write("pelora.cfg", crlf(panel_config()));
                                 chmod(d.file("pelora.cfg").c_str(), 0);
                             }});
    });
    // The switch of user may not be possible where the tests run; the test is then reported as
    // skipped and not as passed.
    if (!ran) GTEST_SKIP() << "could not run as the user nobody";
}

TEST(RunFinder, WritesThroughALinkAndKeepsThePermissions) {
    RadioRig rig(4, 38400);
    std::filesystem::create_directory(rig.dir.file("store"));
    rig.dir.write("store/panel.cfg", crlf(panel_config()));
    // A mode of 0640 differs from the 0644 that a new file commonly gets, so permissions that were
    // not carried over would show.
    chmod(rig.dir.file("store/panel.cfg").c_str(), 0640);
    // The target is relative and is resolved from the directory holding the link, so it does not
    // depend on the working directory.
    ASSERT_EQ(symlink("store/panel.cfg", rig.dir.file("pelora.cfg").c_str()), 0);

    run_finder(rig.finder);

    EXPECT_EQ(rig.audio.words().back(), "cfuep");
    // Renaming a new file onto pelora.cfg itself would have put a regular file in place of the
    // link and left store/panel.cfg with the old settings.
    EXPECT_TRUE(std::filesystem::is_symlink(rig.dir.file("pelora.cfg")));
    EXPECT_EQ(rig.dir.read("store/panel.cfg"), crlf(kRewritten));
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    EXPECT_EQ(status_of(rig.dir.file("store/panel.cfg")).st_mode & 07777, 0640u);
    EXPECT_EQ(rig.dir.names(), (std::set<std::string>{"pelora.cfg", "store"}));
    EXPECT_EQ(std::filesystem::directory_iterator(rig.dir.file("store"))->path().filename(), "panel.cfg");
}

// No result: nothing is said after the scan but "rnf" when nothing
// answered, and the configuration is not touched.
struct NoResultCase {
    const char* name;
    // One entry for each keyboard check, in order, with -1 for no key; an empty list means that
    // nobody touches the keyboard.
    std::vector<int> keys;
    Lines words_after_scan;
};

void PrintTo(const NoResultCase& c, std::ostream* os) { *os << c.name; }

class NoResult : public ::testing::TestWithParam<NoResultCase> {};

TEST_P(NoResult, LeavesConfigurationAlone) {
    const NoResultCase& c = GetParam();
    FinderRig rig;
    // A port that opens but has nothing behind it, so all the speeds are tried in vain unless a
    // key stops the scan.
    rig.sim.attach(1, SimLine{nullptr});
    rig.console.keys.assign(c.keys.begin(), c.keys.end());
    rig.dir.write("pelora.cfg", crlf(panel_config()));
    struct stat before {};
    ASSERT_EQ(stat(rig.dir.file("pelora.cfg").c_str(), &before), 0);

    EXPECT_EQ(run_finder(rig.finder), 1);

    EXPECT_EQ(rig.audio.words(), concat(kStartWords, c.words_after_scan));
    EXPECT_EQ(directory(rig.dir), (Files{{"pelora.cfg", crlf(panel_config())}}));
    struct stat after {};
    ASSERT_EQ(stat(rig.dir.file("pelora.cfg").c_str(), &after), 0);
    // Equal bytes alone would not show that the file was left alone: a rewrite with the same
    // contents would pass that check but would bring a new inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// In stopped_between_speeds the first check is for port 1, the second and third come before its
// first two speeds, and the q arrives at the fourth, before the third speed. A stop says "fcstop"
// and not "rnf", since the search was not finished.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, NoResult,
    ::testing::Values(NoResultCase{"nothing_found", {}, {"rnf"}},
                      NoResultCase{"stopped_before_first_port", {'q'}, {"fcstop"}},
                      NoResultCase{"stopped_between_speeds", {-1, -1, -1, 'q'}, {"fcstop"}}),
    [](const ::testing::TestParamInfo<NoResultCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pelora::testing
