// Files the panel meets in a bad state: a configuration file that is no
// regular file, a debug log that cannot be written, and one fed noise for
// hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/debug_log.h"
#include "core/files.h"
#include "support/file_size_limit.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(ConfigurationFile, ThatIsNoRegularFileIsNotWaitedForAndSaid) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
    } cases[] = {
        // Opened to read, a FIFO waits for a writer for ever.
        {"fifo", [](const std::filesystem::path& f) { mkfifo(f.c_str(), 0644); }},
        {"directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        c.make(s.dir() / "pelora.cfg");
        EXPECT_FALSE(s.start(false));
        // One line says what it is and what to do; nothing says it is missing.
        EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "cfgnr", "cfgnrhelp"}));
        ASSERT_EQ(s.error_lines().size(), 1u) << s.errors.str();
        const std::string line = s.error_lines()[0];
        EXPECT_EQ(line.rfind("pelora: pelora.cfg in " + s.dir().string() + " is not a regular file", 0), 0u) << line;
        EXPECT_NE(line.find(": Pelora cannot read its settings from it. Remove it, then run koravin there to write a "
                            "new one."),
                  std::string::npos)
            << line;
        EXPECT_TRUE(s.port.opens.empty());
        EXPECT_FALSE(s.file_exists("savmem.dat"));
    }
}

Scenario& logging(Scenario& s) {
    auto config = default_config();
    config[7] = "debug=1";
    s.write_config(config);
    return s;
}

// Line noise carries CR and LF, and keys such as Escape are control bytes:
// escaped in every line, so one entry stays one line of plain text.
TEST(DebugLog, EscapesControlBytesInEveryLine) {
    Scenario s;
    logging(s).start_connected();
    s.port.deliver("\r\n?;\x01\x7F\\");
    s.run_for(300);
    std::string log = s.read_file("debug.dat");
    std::size_t at = log.find("\\x0D\\x0A?;\\x01\\x7F\\\\\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.substr(log.rfind("\r\n", at) + 2, 3), "RX=");
    // Printable keys as they are; Escape, Tab, BackSpace, Ctrl and Pause
    // as their codes.
    for (int key : {int('F'), 0x1B, 0x09, 0x08, 0x11, 0x13}) s.key(key);
    log = s.read_file("debug.dat");
    for (const char* line : {"F", "\\x1B", "\\x09", "\\x08", "\\x11", "\\x13"})
        EXPECT_NE(log.find("\r\n" + std::string(line) + "\r\n"), std::string::npos) << line;
    for (std::size_t i = 0; i < log.size(); ++i) {
        auto b = static_cast<unsigned char>(log[i]);
        bool line_end = (b == '\r' && log.substr(i, 2) == "\r\n") || (b == '\n' && i > 0 && log[i - 1] == '\r');
        EXPECT_TRUE((b >= 0x20 && b != 0x7F) || line_end) << "byte " << int(b) << " at " << i;
    }
}

long count(const Strings& words, const std::string& word) { return std::count(words.begin(), words.end(), word); }

TEST(DebugLog, ThatCannotBeCreatedIsLeftAloneSaidOnceAndTheRunGoesOn) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        const char* problem;
    } cases[] = {
        // Opened to write, a FIFO waits for a reader for ever.
        {"fifo", [](const std::filesystem::path& f) { mkfifo(f.c_str(), 0644); },
         "debug.dat is not a regular file (a FIFO)"},
        {"directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "debug.dat is not a regular file (a directory)"},
        {"read-only", [](const std::filesystem::path& f) {
             std::ofstream(f) << "kept";
             chmod(f.c_str(), 0444);
         },
         "debug.dat is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        c.make(s.dir() / "debug.dat");
        auto kind = std::filesystem::status(s.dir() / "debug.dat").type();
        logging(s).start();
        s.connect();
        EXPECT_EQ(s.panel.link.connected, 1);
        s.key('F');
        EXPECT_EQ(count(s.words(), "lognw"), 1);
        EXPECT_NE(s.errors.str().find(c.problem), std::string::npos) << s.errors.str();
        s.shutdown();
        EXPECT_TRUE(s.file_exists("savmem.dat"));
        EXPECT_EQ(std::filesystem::status(s.dir() / "debug.dat").type(), kind);
    }
}

// A full disk: the first failed write is said, the rest are not tried.
TEST(DebugLog, AWriteThatFailsIsSaidOnce) {
    Scenario s;
    logging(s).start_connected();
    {
        FileSizeLimit full(s.read_file("debug.dat").size() + 100);
        ASSERT_TRUE(full.applied());
        s.run_for(2000);
        s.keys("FF");
    }
    EXPECT_EQ(count(s.words(), "lognw"), 1);
    EXPECT_NE(s.errors.str().find("a write to debug.dat failed"), std::string::npos) << s.errors.str();
    EXPECT_LE(s.read_file("debug.dat").size(), 2000u);
}

std::uintmax_t size_of(const Scenario& s, const char* name) { return std::filesystem::file_size(s.dir() / name); }

TEST(DebugLog, StartsANewFilePastItsLimitKeepingOneOld) {
    Scenario s;
    logging(s).start();
    const std::string answer = "RX=" + std::string(1000, 'x');
    std::size_t lines_per_file = kDebugLogLimit / (answer.size() + 2);
    for (std::size_t i = 0; i < lines_per_file + 10; ++i) write_debug_line(s.panel, answer);
    ASSERT_TRUE(s.file_exists("debug.old"));
    EXPECT_LE(size_of(s, "debug.old"), kDebugLogLimit);
    EXPECT_GT(size_of(s, "debug.old"), kDebugLogLimit - 2 * answer.size());
    // The new file begins with the header again.
    std::string head = "PELORA 2.9f  05-03-2025   08:04:09\r\nComport= 3  Speed= 9600 Baud\r\n" + answer + "\r\n";
    EXPECT_EQ(s.read_file("debug.dat").substr(0, head.size()), head);

    std::string first_old = s.read_file("debug.old");
    for (std::size_t i = 0; i < lines_per_file; ++i) write_debug_line(s.panel, answer);
    EXPECT_NE(s.read_file("debug.old"), first_old);
    EXPECT_LE(size_of(s, "debug.old"), kDebugLogLimit);
    EXPECT_LE(size_of(s, "debug.dat"), kDebugLogLimit);
    std::size_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s.dir()))
        logs += entry.path().stem() == "debug" ? 1 : 0;
    EXPECT_EQ(logs, 2u);
}

}  // namespace
}  // namespace pelora::testing
