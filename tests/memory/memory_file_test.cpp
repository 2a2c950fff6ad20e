// The memory file "savmem.dat" and the report "memory.txt": written at the
// first start, after every save and at shutdown, read once at start, and
// read soundly when short, foreign or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files.h"
#include "memory/band_memory.h"
#include "support/file_size_limit.h"
#include "support/key_names.h"
#include "support/panel_forms.h"
#include "support/unprivileged.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Nineteen characters: the tag "PELORA v2.3c", three spaces and the version. A writer adds a space
// and one character for the band, which therefore stands 21st. That character is '0' plus the band
// number, so bands 10 to 13 appear as ':', ';', '<' and '='.
const std::string kHeader = "PELORA v2.3c   2.9f";

// Bands are numbered from 1, and their records stand in the file in that order, one to a line.
std::string default_records() {
    std::string text;
    for (int b = 1; b <= 13; ++b) text += std::string(default_band_record(b)) + "\r\n";
    return text;
}

// A memory file: the header, then the given lines, CR LF after each.
std::string memory_file(const std::string& header, const Strings& lines) {
    // The last line gets its CR LF too, so the text has the same shape as a file the panel writes
    // and can be compared with one byte for byte.
    std::string text = header + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The 13 default band records and 100 channels, `channels` placed by entry.
Strings records_with(const std::vector<std::pair<int, std::string>>& channels) {
    // The header is not part of this list. Band b is at index b - 1 and channel entry e at 13 + e,
    // while in a whole file read back with its header the same channel is at 14 + e. The entry is
    // not checked, so it must lie in 0 to 99.
    Strings lines;
    for (int b = 1; b <= 13; ++b) lines.emplace_back(default_band_record(b));
    for (int i = 0; i < 100; ++i) lines.emplace_back("9");
    for (const auto& [entry, record] : channels) lines[static_cast<std::size_t>(13 + entry)] = record;
    return lines;
}

Strings lines_of(const Scenario& s, const std::string& name) { return split_lines(s.read_file(name)); }

// Besides writing both files, the first start removes two files with similar names, "memory.dat"
// and "savemem.dat", and leaves no temporary file behind. The tune commands are those of band 4,
// the band the new header names: 7.1 MHz, mode 1.
TEST(MemoryFile, FirstStartWritesTheDefaultsAndAnEmptyReport) {
    Scenario s;
    s.write_file("memory.dat", "old");
    s.write_file("savemem.dat", "old");
    ASSERT_TRUE(s.start());
    std::string expected = kHeader + " 4\r\n" + default_records();
    for (int i = 0; i < 100; ++i) expected += "9\r\n";
    EXPECT_EQ(s.read_file("savmem.dat"), expected);
    EXPECT_EQ(s.read_file("memory.txt"), "Memory Bank Information\r\n  \r\nEmpty\r\n");
    EXPECT_FALSE(s.file_exists("memory.dat"));
    EXPECT_FALSE(s.file_exists("savemem.dat"));
    EXPECT_FALSE(s.file_exists("savmem.dat.new"));
    EXPECT_EQ(s.sent(), (Strings{"FA00007100000;", "MD1;", "SH07;"}));
}

// Each case makes a round trip: one panel tunes and shuts down, and a second one in its own
// directory starts from nothing but the file the first has left. Both the header and the first
// command of the second start are checked, so a fault in writing cannot be hidden by a matching
// fault in reading.
TEST(MemoryFile, TheBandAtShutdownIsTheBandOfTheNextStart) {
    struct Case {
        const char* keys;
        const char* header_end;
        int band;
        const char* start_tune;
    } cases[] = {
        {"E 1 4 . 2 Enter", " 6", 6, "FA00014200000;"},
        {"E 2 8 . 5 Enter", " :", 10, "FA00028500000;"},
        {"E 5 0 . 1 5 Enter", " ;", 11, "FA00050150000;"},
        {"E 1 4 5 Enter", " <", 12, "FA00145000000;"},
        {"E 4 3 2 Enter", " =", 13, "FA00432000000;"},
        // Outside the plan the header names no band: the next start uses band 4.
        {"E 1 5 0 Enter", "", 4, "FA00007100000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario first(19);  // the TS-2000 has every band of the plan
        first.start_connected();
        press(first, c.keys);
        first.run_for(300);
        first.shutdown();
        std::string file = first.read_file("savmem.dat");
        EXPECT_EQ(lines_of(first, "savmem.dat").at(0), kHeader + c.header_end);

        // Only the file text is carried over. The second panel must get its band from the header,
        // since it shares no state with the first.
        Scenario next(19);
        next.write_file("savmem.dat", file);
        ASSERT_TRUE(next.start());
        EXPECT_EQ(next.panel.bands.band, band_number(c.band));
        ASSERT_FALSE(next.sent().empty());
        EXPECT_EQ(next.sent().front(), c.start_tune);
    }
}

// The position alone counts. With "2.8a" the band still stands 21st, so 5 gives 10.1 MHz; with
// "2.9" it moves to 20th place, nothing is found in the 21st, and band 4 is used. Text after the
// 21st character is ignored, and a character outside '1' to '=' also gives band 4.
TEST(MemoryFile, TheHeadersTwentyFirstCharacterNamesTheStartBand) {
    struct Case {
        std::string header;
        const char* start_tune;
    } cases[] = {
        {kHeader + " 1", "FA00001900000;"},
        {kHeader + " =", "FA00432000000;"},
        {kHeader + " >", "FA00007100000;"},  // 14: no such band
        {kHeader + " 0", "FA00007100000;"},
        {kHeader, "FA00007100000;"},
        {"PELORA v2.3c   2.8a 5", "FA00010100000;"},
        {"PELORA v2.3c   2.9 5", "FA00007100000;"},  // a shorter version moves the band out of place
        {kHeader + " 9 and more", "FA00024890000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Scenario s;
        s.write_file("savmem.dat", memory_file(c.header, records_with({})));
        ASSERT_TRUE(s.start());
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().front(), c.start_tune);
    }
}

TEST(MemoryFile, BandRecordsAndChannelsAreReadBack) {
    // A channel record is a VFO flag, a mode digit, two band digits, "A" and 11 digits of hertz,
    // "B" and 11 more, then "999" for no tone or "0" and three digits. Entry 99 is thus split,
    // mode 5, band 12, 145.0 and 145.6 MHz, tone 12. The literal is broken only to set the tone
    // field apart.
    Strings lines = records_with({{0, "0104A00007050000B00007050000999"}, {99, "1512A00145000000B00145600000" "0012"}});
    // Index 2 is band 3. A band record lacks the two band digits, since its line gives the band,
    // so it has 29 characters where a channel without a tone has 31.
    lines[2] = "03A00005357000B00005357000999";
    Scenario s(19);  // the TS-2000 has the 2 m band
    s.write_file("savmem.dat", memory_file(kHeader + " 3", lines));
    s.start_connected();
    EXPECT_EQ(band_text(s.panel, 3), "03A00005357000B00005357000999");
    EXPECT_EQ(channel_text(s.panel, 0), "0104A00007050000B00007050000999");
    EXPECT_EQ(channel_text(s.panel, 99), "1512A00145000000B00145600000" "0012");
    EXPECT_EQ(s.radio.state().vfo_a_hz, 5357000);
    // Reading the text back is not enough: recalling the last entry shows that its second
    // frequency and its tone number also reach the radio.
    press(s, "G B 9 9");
    EXPECT_EQ(s.radio.state().vfo_b_hz, 145600000);
    EXPECT_EQ(s.radio.state().ctcss_number, 12);
}

// The report is more lenient than recall. Modes 0 and 9 get a line without a mode name, and VFO
// flag 2 is listed without "split", though G refuses such records. Frequencies are in MHz with
// trailing zeros dropped but one decimal kept: 00050000010 becomes 50.00001 and 00145000000
// becomes 145.0.
TEST(MemoryReport, OneLinePerUsedSlot) {
    struct Case {
        const char* record;
        const char* line;
    } cases[] = {
        {"0214A00014250000B00014250000999", "Slot 0 A=14.25  B=14.25  USB           "},
        {"1512A00145000000B00145600000" "0008", "Slot 1 A=145.0  B=145.6  FMN    split  CTSS=08"},
        {"0104A00007074150B00007205000999", "Slot 2 A=7.07415  B=7.205  LSB           "},
        {"0499A00000500000B00000500000999", "Slot 3 A=0.5  B=0.5  AM           "},
        {"0311A00050000001B00050000010999", "Slot 4 A=50.000001  B=50.00001  CW           "},
        {"0612A00145000000B00145000000999", "Slot 5 A=145.0  B=145.0  C4FM           "},
        {"0004A00007100000B00007100000999", "Slot 6 A=7.1  B=7.1           "},
        {"0904A00007100000B00007100000999", "Slot 7 A=7.1  B=7.1           "},
        {"0712A00145000000B00145000000" "0042", "Slot 8 A=145.0  B=145.0  FMW           CTSS=42"},
        {"2112A00145000000B00145000000999", "Slot 9 A=145.0  B=145.0  LSB           "},
    };
    // The array index serves as entry and slot at once, so the ten cases fill bank 0 exactly and
    // must stay in slot order to match the expected lines.
    std::vector<std::pair<int, std::string>> channels;
    Strings expected = {"Memory Bank Information", "  ", "  ", "Bank0"};
    for (int slot = 0; slot < 10; ++slot) {
        channels.emplace_back(slot, cases[slot].record);
        expected.emplace_back(cases[slot].line);
    }
    Scenario s;
    s.write_file("savmem.dat", memory_file(kHeader + " 4", records_with(channels)));
    ASSERT_TRUE(s.start());
    // The shutdown makes the panel write the report from the records it holds in memory, which
    // here come unchanged from the file.
    s.shutdown();
    EXPECT_EQ(lines_of(s, "memory.txt"), expected);
}

// The report is read without a shutdown, so it must have been rewritten by the save itself. Each
// bank listed brings its own line of two spaces before its title, and banks 0, 1, 3 and 4 leave no
// trace, not even that line.
TEST(MemoryReport, BanksWithoutUsedSlotsAreLeftOut) {
    Scenario s;
    s.start_connected();
    press(s, "C B 2 0");
    press(s, "E 1 4 . 0 7 4 Enter");
    // Time for the radio to report the new frequency, because a save takes the frequency the radio
    // gives and not the one typed.
    s.run_for(300);
    press(s, "C B 5 7");
    EXPECT_EQ(s.read_file("memory.txt"),
              "Memory Bank Information\r\n  \r\n"
              "  \r\nBank2\r\nSlot 0 A=7.1  B=7.1  LSB           \r\n"
              "  \r\nBank5\r\nSlot 7 A=14.074  B=14.074  USB           \r\n");
}

TEST(MemoryFile, AShortFileKeepsTheDefaultsForWhatIsMissing) {
    struct Case {
        const char* name;
        std::size_t lines_kept;  // of the 113 after the header
    } cases[] = {{"header only", 0}, {"five band records", 5}, {"all bands, half the channels", 13 + 50},
                 {"one channel short", 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings lines = records_with({});
        // The second character of a band record is its mode. Changing only this one keeps the
        // record valid and its frequency inside the band, so the record is used and can be told
        // from a default with another mode.
        for (int b = 1; b <= 13; ++b) lines[static_cast<std::size_t>(b - 1)][1] = '3';  // every band in CW
        for (int i = 0; i < 100; ++i) lines[static_cast<std::size_t>(13 + i)] = "0104A00007100000B00007100000999";
        lines.resize(c.lines_kept);
        Scenario s;
        s.write_file("savmem.dat", memory_file(kHeader + " 4", lines));
        ASSERT_TRUE(s.start());
        for (int b = 1; b <= 13; ++b) {
            // Band b is the b-th line after the header. With 5 lines kept, bands 1 to 5 come from
            // the file and band 6 onwards from the defaults.
            bool from_file = static_cast<std::size_t>(b) <= c.lines_kept;
            EXPECT_EQ(band_text(s.panel, b)[1], from_file ? '3' : default_band_record(b)[1])
                << "band " << b;
        }
        for (int i = 0; i < 100; ++i) {
            // Entry i is at index 13 + i, counted from 0, hence the strict comparison. With 63
            // lines kept, entries 0 to 49 are read and 50 is empty; with 112, only entry 99 is
            // missing.
            bool from_file = static_cast<std::size_t>(13 + i) < c.lines_kept;
            EXPECT_EQ(channel_text(s.panel, i)[0], from_file ? '0' : '9') << "entry " << i;
        }
        // The next write is whole again.
        s.shutdown();
        EXPECT_EQ(lines_of(s, "savmem.dat").size(), 114u);
    }
}

// The neighbours 42 and 43 catch a miscount. If CR LF were taken for two line ends, or a lone CR
// for none, the record would no longer be found at 42 with an empty slot after it.
TEST(MemoryFile, LinesEndedByLfOrCrAloneAreReadAlike) {
    for (const char* end : {"\n", "\r", "\r\n"}) {
        Strings lines = records_with({{42, "0104A00007050000B00007050000999"}});
        std::string text = kHeader + " 6" + end;
        for (const std::string& l : lines) text += l + end;
        Scenario s;
        s.write_file("savmem.dat", text);
        ASSERT_TRUE(s.start());
        EXPECT_EQ(s.panel.bands.band, Band::m20);
        EXPECT_EQ(channel_text(s.panel, 42), "0104A00007050000B00007050000999");
        EXPECT_EQ(channel_text(s.panel, 43), "9");
    }
}

// Nearly all of these records carry mode 3 at 5.4 MHz, while the default for band 3 has mode 2 at
// the same frequency. The mode therefore shows which record was used, both in the stored text and
// in the "MD2;" sent at the start.
TEST(MemoryFile, ABandRecordNotOfTheLayoutKeepsTheDefault) {
    const char* damaged[] = {
        "",
        "03A0000540000B00005400000999",     // 28 characters
        "03A00005400000B000054000009990",   // 30 characters
        "03A0000540000xB00005400000999",
        "03X00005400000B00005400000999",
        "03A00005400000X00005400000999",
        "33A00005400000B00005400000999",    // no such VFO flag
        "06A00005400000B00005400000999",    // mode 6
        "00A00005400000B00005400000999",    // mode 0
        "03A00005400000B000054000009x9",    // tone not digits
        "03A00005400000B00005400000199",    // tone neither 999 nor 0 + number
    };
    for (const char* record : damaged) {
        SCOPED_TRACE(record);
        Strings lines = records_with({});
        lines[2] = record;
        Scenario s;
        s.write_file("savmem.dat", memory_file(kHeader + " 3", lines));
        ASSERT_TRUE(s.start());
        EXPECT_EQ(band_text(s.panel, 3), default_band_record(3));
        EXPECT_EQ(s.sent(), (Strings{"FA00005400000;", "MD2;", "SH07;"}));
    }
}

// A line keeps its first 254 characters, and the rest up to the line end is thrown away, not read
// as further lines. Otherwise the 100000 characters on the line of band 1 would fill the places of
// the records after it, and entry 99 would not be found.
TEST(MemoryFile, LongLinesAreCutAndDoNotPushTheLaterRecordsAway) {
    Strings lines = records_with({{0, std::string(300, '1')}, {99, "0104A00007050000B00007050000999"}});
    lines[0] = std::string(100000, '0');  // band 1: no record layout
    Scenario s;
    s.write_file("savmem.dat", memory_file(kHeader + " 4", lines));
    ASSERT_TRUE(s.start());
    EXPECT_EQ(band_text(s.panel, 1), default_band_record(1));
    EXPECT_EQ(channel_text(s.panel, 0), std::string(254, '1'));
    EXPECT_EQ(channel_text(s.panel, 99), "0104A00007050000B00007050000999");
}

// The save of entry 5 rewrites the whole file, so entry 3 has to go out again from memory. Its
// text must be held as read, even though it cannot be tuned, or the save of another slot would
// destroy it.
TEST(MemoryFile, ChannelLinesAreKeptAsReadThroughTheNextWrite) {
    Strings lines = records_with({{3, "garbled ; line"}, {4, "0104A00007050000B00007050000999"}});
    Scenario s;
    s.write_file("savmem.dat", memory_file(kHeader + " 4", lines));
    s.start_connected();
    press(s, "C 5");
    Strings written = lines_of(s, "savmem.dat");
    ASSERT_EQ(written.size(), 114u);
    EXPECT_EQ(written[14 + 3], "garbled ; line");
    EXPECT_EQ(written[14 + 4], "0104A00007050000B00007050000999");
    EXPECT_EQ(written[14 + 5], "0104A00007100000B00007100000999");
}

std::string default_file() {
    std::string text = kHeader + " 4\r\n" + default_records();
    for (int i = 0; i < 100; ++i) text += "9\r\n";
    return text;
}

// A file that is not a memory file is not dropped: it is kept as
// savmem.dat.bad, and the panel starts from the defaults as with no file.
TEST(MemoryFile, AForeignFileIsSetAsideAndTheDefaultsWritten) {
    // The tag is matched exactly, including case, whereas another version after it is accepted.
    // The first file holds a valid channel in entry 0, so finding "9" there shows that nothing
    // behind a foreign header is taken over. The last has a proper header and is turned away for
    // its size alone.
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"hello", memory_file("HELLO", records_with({{0, "0104A00007050000B00007050000999"}}))},
        {"empty first line", memory_file("", records_with({}))},
        {"lower case tag", memory_file("pelora v2.3c   2.9f 6", records_with({}))},
        {"other tag", memory_file("PELORA v2.3   2.9f 6", records_with({}))},
        // Too large to be a memory file: two megabytes without a line end.
        {"huge", kHeader + " 6" + std::string(2 * 1024 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.write_file("savmem.dat", c.file);
        ASSERT_TRUE(s.start());
        EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "membad"}));
        EXPECT_EQ(s.read_file("savmem.dat.bad"), c.file);
        EXPECT_EQ(s.read_file("savmem.dat"), default_file());
        EXPECT_EQ(channel_text(s.panel, 0), "9");
        EXPECT_EQ(s.sent().front(), "FA00007100000;");
        EXPECT_NE(s.errors.str().find("savmem.dat.bad"), std::string::npos) << s.errors.str();
    }
}

// A directory where the temporary file would go makes every write of the
// memory file fail.
void block_memory_file_writes(Scenario& s) { std::filesystem::create_directory(s.dir() / "savmem.dat.new"); }

// Setting the file aside and writing the defaults are separate steps with separate messages:
// "membad" for the first, "memns" for the failed second. The start succeeds all the same, with the
// defaults in memory and the operator's file whole under its new name.
TEST(MemoryFile, AForeignFileSetAsideWhenTheDefaultsCannotBeWritten) {
    std::string foreign = memory_file("HELLO", records_with({{0, "0104A00007050000B00007050000999"}}));
    Scenario s;
    s.write_file("savmem.dat", foreign);
    block_memory_file_writes(s);
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "membad", "memns"}));
    EXPECT_EQ(s.read_file("savmem.dat.bad"), foreign);
    EXPECT_EQ(channel_text(s.panel, 0), "9");
    EXPECT_EQ(s.sent(), (Strings{"FA00007100000;", "MD1;", "SH07;"}));
}

TEST(MemoryFile, AForeignFileThatCannotBeSetAsideIsLeftAlone) {
    std::string foreign = memory_file("HELLO", records_with({{0, "0104A00007050000B00007050000999"}}));
    Scenario s;
    s.write_file("savmem.dat", foreign);
    // The directory inside makes "savmem.dat.bad" a directory that is not empty, so a rename
    // cannot put a file in its place.
    std::filesystem::create_directories(s.dir() / "savmem.dat.bad" / "full");
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "memnr"}));
    EXPECT_EQ(channel_text(s.panel, 0), "9");
    EXPECT_EQ(s.panel.bands.band, Band::m40);
    // The shutdown is the write most likely to break the rule: with the foreign file still in
    // place, it must write neither the memory file nor the report.
    s.connect();
    s.shutdown();
    EXPECT_EQ(s.read_file("savmem.dat"), foreign);
    EXPECT_FALSE(s.file_exists("memory.txt"));
}

// Whether a command is one of the forms the panel sends from band and
// channel records and the settings around them.
bool well_formed(const std::string& c) {
    if (c.size() < 3 || c.back() != ';') return false;
    std::string letters = c.substr(0, 2);
    std::string digits = c.substr(2, c.size() - 3);
    // An empty digit part skips this check and is turned away by the table below, whose lower
    // bounds are all at least 1.
    if (!digits.empty() && !all_digits(digits)) return false;
    // The letters with the fewest and the most digits allowed. "CN" takes two or three, the others
    // a fixed count, so "FA0000710000;" with ten digits fails.
    struct Form {
        const char* letters;
        std::size_t low, high;
    } forms[] = {{"FA", 11, 11}, {"FB", 11, 11}, {"MD", 1, 1}, {"SH", 2, 2}, {"FW", 4, 4}, {"SQ", 1, 1},
                 {"CN", 2, 3},   {"CT", 1, 1},   {"FT", 1, 1}, {"FR", 1, 1}, {"RX", 1, 1}, {"PA", 1, 1}};
    for (const Form& f : forms)
        if (letters == f.letters) return digits.size() >= f.low && digits.size() <= f.high;
    // Letters not in the table count as malformed. A new command sent on recall or band change
    // needs a row here, or the test with damaged records fails.
    return false;
}

TEST(MemoryFile, DamagedRecordsNeverSendAMalformedCommand) {
    const std::string band_sample = "05A00145000000B00145600000012";
    const std::string channel_sample = "1512A00145000000B00145600000" "0008";
    const std::string alphabet = "0123456789AB9 ;-x";
    // The fixed seed repeats the same damage on every run, so a failing round can be run again.
    // Plain remainders are used because the standard distributions may give different values from
    // one library to another.
    std::mt19937 random(20240611);
    // One to three edits, each overwriting, deleting or inserting one character, so the length can
    // stay, shrink or grow. The alphabet includes ';', which would end a command early if it were
    // passed on, and "A" and "B", which can pose as field marks. The test for an empty string
    // guards the remainder by its size. An edit may put back the same character, so some records
    // stay valid.
    auto damaged = [&](std::string r) {
        int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !r.empty(); ++e) {
            std::size_t at = random() % r.size();
            char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0: r[at] = c; break;
                case 1: r.erase(at, 1); break;
                default: r.insert(at, 1, c); break;
            }
        }
        return r;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Strings lines;
        for (int b = 1; b <= 13; ++b) lines.push_back(random() % 2 ? damaged(band_sample) : band_sample);
        for (int i = 0; i < 100; ++i) lines.push_back(random() % 2 ? damaged(channel_sample) : channel_sample);
        Scenario s;
        // '1' plus 0 to 12 gives '1' to '=', so the header always names one of the 13 bands and
        // the start itself also runs on a possibly damaged band record.
        s.write_file("savmem.dat", memory_file(kHeader + " " + static_cast<char>('1' + random() % 13), lines));
        s.start_connected();
        // All 100 entries are recalled one after another, so a damaged record is also met in
        // whatever state the recall before it has left.
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 10; ++slot) press(s, "G B " + std::to_string(bank) + " " + std::to_string(slot));
        press(s, "B Up Up Up Up Up Up Up Up Up Up Up Up Up B 0 B 5");
        for (const std::string& c : s.sent()) EXPECT_TRUE(well_formed(c)) << c;
        // Whatever stood in the file, each band ends with a record of full length, since a line
        // that breaks the layout is replaced by the default.
        for (int b = 1; b <= 13; ++b) EXPECT_EQ(band_text(s.panel, b).size(), 29u);
    }
}

bool has(const Strings& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Searching backwards from position 0 can only match at the start, so this is a prefix test. With
// no VFO A command in the list the result is empty, which equals none of the expected commands.
std::string first_tune(const Strings& sent) {
    for (const std::string& c : sent)
        if (c.rfind("FA", 0) == 0) return c;
    return "";
}

// A damaged channel line is no channel to stop at, no slot line with
// invented values, and no line to drop.
TEST(MemoryFile, DamagedChannelsArePassedOverByUMarkedInTheReportAndKept) {
    // Three kinds of unusable slot stand between two good ones. Slot 3 has a sound layout but a
    // mode this radio cannot be sent, so U passes over it while the report still lists its values;
    // slots 2 and 4 cannot be read and are marked "damaged".
    Strings lines = records_with({{1, "0104A00007050000B00007050000999"},
                                  {2, "garbled ; line"},
                                  {3, "0604A00007100000B00007100000999"},  // mode 6: no command for it
                                  {4, "0104A0000705x000B00007050000999"},
                                  {5, "0206A00014250000B00014250000999"}});
    Scenario s;
    s.write_file("savmem.dat", memory_file(kHeader + " 4", lines));
    s.start_connected();
    // A damaged slot is not tuned: nothing at all is sent.
    press(s, "G 2");
    EXPECT_EQ(s.words(), (Strings{"gch", "2", "invalid"}));
    EXPECT_TRUE(s.sent().empty());
    // U steps only after a successful recall, so slot 1 is recalled first. From there the next
    // stop is 5, and the one after wraps round to 1.
    press(s, "G 1");
    s.clear();
    press(s, "U");
    EXPECT_EQ(first_tune(s.sent()), "FA00014250000;");
    Strings words = s.words();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(Strings(words.begin(), words.begin() + 2), (Strings{"channel", "5"}));
    s.clear();
    press(s, "U");
    EXPECT_EQ(first_tune(s.sent()), "FA00007050000;");
    s.shutdown();
    EXPECT_EQ(lines_of(s, "memory.txt"),
              (Strings{"Memory Bank Information", "  ", "  ", "Bank0", "Slot 1 A=7.05  B=7.05  LSB           ",
                       "Slot 2 damaged", "Slot 3 A=7.1  B=7.1  C4FM           ", "Slot 4 damaged",
                       "Slot 5 A=14.25  B=14.25  USB           "}));
    Strings written = lines_of(s, "savmem.dat");
    ASSERT_EQ(written.size(), 114u);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(written[static_cast<std::size_t>(14 + slot)], lines[static_cast<std::size_t>(13 + slot)]);
}

// The operator's own record for band b: the default 25 kHz up.
std::string own_record(int b) {
    // The frequencies start at index 3, after flag, mode and "A", and at 15, after "B". Padding to
    // 11 digits keeps the length at 29. For band 2, 00003600000 becomes 00003625000, still inside
    // the band but different from the default, so a tune shows which record was used.
    std::string r(default_band_record(b));
    std::string f = zero_padded(std::stoll(r.substr(3, 11)) + 25000, 11);
    return r.replace(3, 11, f).replace(15, 11, f);
}

std::string joined(const Strings& lines, const std::string& end) {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    return text;
}

// A band line out of place tunes no other band: a record whose frequency
// lies outside its band is not used, and it stays in the file as it was.
TEST(MemoryFile, BandRecordsOutOfPlaceAreNotUsedAndKept) {
    // This list includes the header, so band b is at index b and the channels run from 14 to 113.
    Strings lines = {kHeader + " 4"};
    for (int b = 1; b <= 13; ++b) lines.push_back(own_record(b));
    for (int i = 0; i < 100; ++i) lines.emplace_back("9");
    lines[14] = "0104A00007050000B00007050000999";
    lines[113] = "0206A00014250000B00014250000999";
    Strings wrong_line = lines;
    // Band 2 gets the record of band 4, at 7.125 MHz. It is well formed, so only the check against
    // the band's limits can refuse it.
    wrong_line[2] = own_record(4);
    Strings blank_after_header = lines;
    // The blank line moves each record down by one: band 2 finds the record of band 1, and the
    // last channel lands one line past the usual end. The file must still come back unchanged,
    // that extra line included.
    blank_after_header.insert(blank_after_header.begin() + 1, "");
    struct Case {
        const char* name;
        std::string file;
        const char* band_2_tune;  // B 2
        std::string after;        // the file after a start and a shutdown
    } cases[] = {
        {"blank line after the header", joined(blank_after_header, "\r\n"), "FA00003600000;",
         joined(blank_after_header, "\r\n")},
        {"record on the wrong line", joined(wrong_line, "\r\n"), "FA00003600000;", joined(wrong_line, "\r\n")},
        // CR CR LF is a CR LF file whose line ends were converted twice.
        {"CR CR LF line ends", joined(lines, "\r\r\n"), "FA00003625000;", joined(lines, "\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No key is pressed in this run, so any difference in the file comes from reading and
        // writing alone. The band change is tried in a second scenario.
        Scenario kept;
        kept.write_file("savmem.dat", c.file);
        ASSERT_TRUE(kept.start());
        kept.shutdown();
        EXPECT_EQ(kept.read_file("savmem.dat"), c.after);

        Scenario s;
        s.write_file("savmem.dat", c.file);
        s.start_connected();
        press(s, "B 2");
        EXPECT_EQ(first_tune(s.sent()), c.band_2_tune);
    }
}

// The three bytes are the UTF-8 byte order mark. Left in place they would spoil the match of the
// tag and shift the band from its 21st position. The next write drops them.
TEST(MemoryFile, AByteOrderMarkIsReadAsIfItWereNot) {
    Strings lines = records_with({{1, "0104A00007050000B00007050000999"}});
    Scenario s;
    s.write_file("savmem.dat", "\xEF\xBB\xBF" + memory_file(kHeader + " 6", lines));
    s.start_connected();
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    press(s, "G 1");
    EXPECT_TRUE(has(s.sent(), "FA00007050000;"));
    s.shutdown();
    Strings written = lines_of(s, "savmem.dat");
    ASSERT_EQ(written.size(), 114u);
    EXPECT_EQ(written[0].substr(0, kHeader.size()), kHeader);
    EXPECT_EQ(written[15], "0104A00007050000B00007050000999");
}

struct stat status_of(const std::filesystem::path& file) {
    struct stat st {};
    // With lstat a symbolic link is described itself and not its target, and a fifo is not opened.
    // If the call fails, the zeroed structure is returned.
    lstat(file.c_str(), &st);
    return st;
}

// A memory file that cannot be read is left as it is for the whole run:
// said at start, and every save says that nothing was saved.
void expect_left_alone(void (*make)(Scenario&)) {
    Scenario s;
    make(s);
    std::filesystem::path file = s.dir() / "savmem.dat";
    struct stat before = status_of(file);
    // A fatal assertion returns from the function it stands in, so this helper must be void, and
    // the caller's loop goes on to the next case.
    ASSERT_TRUE(s.start());
    EXPECT_TRUE(has(s.words(), "memnr"));
    EXPECT_NE(s.errors.str().find("savmem.dat"), std::string::npos);
    EXPECT_EQ(s.sent().front(), "FA00007100000;");
    // Start and connect are separate calls here so that the words said at the start can be checked
    // before they are cleared.
    s.connect();
    s.clear();
    press(s, "C 1");
    EXPECT_EQ(s.words(), (Strings{"sch", "1", "memns"}));
    s.clear();
    s.shutdown();
    EXPECT_TRUE(has(s.words(), "memns"));
    struct stat after = status_of(file);
    // An equal inode number shows that the file was not replaced by a new one of the same name,
    // which its size or mode alone might not reveal.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    EXPECT_FALSE(s.file_exists("memory.txt"));
    EXPECT_FALSE(s.file_exists("savmem.dat.new"));
}

TEST(MemoryFile, AFileThatCannotBeReadIsLeftAlone) {
    struct Case {
        const char* name;
        void (*make)(Scenario&);
    } cases[] = {
        {"directory", [](Scenario& s) { std::filesystem::create_directory(s.dir() / "savmem.dat"); }},
        // Read, these would never end: no writer, or no end of file.
        {"fifo", [](Scenario& s) { mkfifo((s.dir() / "savmem.dat").c_str(), 0644); }},
        {"link to /dev/zero", [](Scenario& s) { EXPECT_EQ(symlink("/dev/zero", (s.dir() / "savmem.dat").c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_left_alone(c.make);
    }
}

TEST(MemoryFile, AnUnreadableFileIsLeftAloneForAnUnprivilegedUser) {
    // Root would read it.
    bool ran = as_unprivileged_user([] {
        expect_left_alone([](Scenario& s) {
            s.write_file("savmem.dat", memory_file(kHeader + " 4", records_with({{0, "0104A00007050000B00007050000999"}})));
            chmod((s.dir() / "savmem.dat").c_str(), 0);
        });
    });
    if (!ran) GTEST_SKIP() << "could not run as the user nobody";
}

// A save that writes nothing says so at once, in place of "ok", and the
// old file stays whole.
void expect_failed_save(void (*block)(Scenario&), bool full_disk) {
    std::string old = memory_file(kHeader + " 4", records_with({{0, "0104A00007050000B00007050000999"}}));
    Scenario s;
    s.write_file("savmem.dat", old);
    s.start_connected();
    // The obstacle comes only after the start, so the file has been read normally and the save
    // alone fails.
    block(s);
    // Taken after the obstacle, which may itself change the mode: the read-only case sets 0444,
    // and the failed save must leave it at that.
    mode_t mode = status_of(s.dir() / "savmem.dat").st_mode;
    {
        // A limit of 100 bytes stops the write partway, as a full disk would. The new file needs
        // 786 bytes: 23 for the header, 403 for the bands and 360 for the channels.
        FileSizeLimit limit(full_disk ? 100 : RLIM_INFINITY);
        ASSERT_TRUE(limit.applied());
        press(s, "C 1");
    }
    EXPECT_EQ(s.words(), (Strings{"sch", "1", "memns"}));
    EXPECT_NE(s.errors.str().find("savmem.dat"), std::string::npos);
    EXPECT_EQ(s.read_file("savmem.dat"), old);
    EXPECT_EQ(status_of(s.dir() / "savmem.dat").st_mode, mode);
    // One caller takes write permission from the directory; without it the files inside could not
    // be deleted afterwards.
    chmod(s.dir().c_str(), 0755);
}

TEST(MemoryFile, ASaveThatFailsSaysSo) {
    struct Case {
        const char* name;
        void (*block)(Scenario&);
        bool full_disk;
    } cases[] = {
        {"temporary file blocked", block_memory_file_writes, false},
        {"full disk", [](Scenario&) {}, true},
        // Not replaced by a writable file, even where the system would allow it.
        {"read-only file", [](Scenario& s) { chmod((s.dir() / "savmem.dat").c_str(), 0444); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_failed_save(c.block, c.full_disk);
    }
}

TEST(MemoryFile, ASaveInAReadOnlyDirectorySaysSo) {
    // Root would write there.
    bool ran = as_unprivileged_user(
        [] { expect_failed_save([](Scenario& s) { chmod(s.dir().c_str(), 0555); }, false); });
    if (!ran) GTEST_SKIP() << "could not run as the user nobody";
}

// Saves replace the file a link leads to, beside it, so the link goes on
// leading to the saved channels; the file keeps its permissions.
TEST(MemoryFile, SavesGoThroughALinkAndKeepThePermissions) {
    struct Case {
        const char* name;
        const char* file;  // what the panel writes
        mode_t mode;
    } cases[] = {{"link", "store/saved.dat", 0640}, {"private file", "savmem.dat", 0600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        // Made in both cases, because the search for leftovers at the end lists this directory
        // each time.
        std::filesystem::create_directory(s.dir() / "store");
        s.write_file(c.file, memory_file(kHeader + " 4", records_with({})));
        chmod((s.dir() / c.file).c_str(), c.mode);
        if (std::string(c.file) != "savmem.dat") {
            // The link's target is relative, so it is resolved from the directory that holds the
            // link and leads to "store/saved.dat" there.
            ASSERT_EQ(symlink(c.file, (s.dir() / "savmem.dat").c_str()), 0);
        }
        s.start_connected();
        press(s, "C 1");
        EXPECT_EQ(s.words(), (Strings{"sch", "1", "ok"}));
        EXPECT_EQ(split_lines(s.read_file(c.file)).at(15), "0104A00007100000B00007100000999");
        // The mask removes the file type bits and leaves the permissions. 0640 and 0600 would be
        // lost if the replacement simply took the mode given to a new file.
        EXPECT_EQ(status_of(s.dir() / c.file).st_mode & 07777, c.mode);
        EXPECT_EQ(std::filesystem::is_symlink(s.dir() / "savmem.dat"), std::string(c.file) != "savmem.dat");
        // The temporary file is made beside the real target, which for the link is "store". The
        // iterator does not descend, so both directories are searched.
        for (const auto& dir : {s.dir(), s.dir() / "store"})
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                EXPECT_NE(entry.path().extension(), ".new") << entry.path();
    }
}

}  // namespace
}  // namespace pelora::testing
