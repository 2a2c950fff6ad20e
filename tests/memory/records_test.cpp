// Band and channel records and their lines in the memory file: a record
// is written back byte for byte, and a line is a record only when it is
// exactly what a record is written as.
#include <gtest/gtest.h>

#include "memory/records.h"

namespace pelora::testing {
namespace {

TEST(BandRecordText, RecordsAreWrittenAsTheyWereRead) {
    for (const char* line : {"01A00007100000B00007100000999", "21A00007100000B00007105000999",
                             "15A00145000000B00145600000012", "07A00145500000B00145000000099",
                             "13A00010100000B00010110000999"}) {
        std::optional<BandRecord> record = band_record_of_text(line);
        ASSERT_TRUE(record) << line;
        EXPECT_EQ(band_record_text(*record), line);
    }
    std::optional<BandRecord> split = band_record_of_text("25A00145000000B00145600000008");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->split, Split::on);
    EXPECT_EQ(split->mode, Mode::fm_narrow);
    EXPECT_EQ(split->vfo_a_hz, 145000000);
    EXPECT_EQ(split->vfo_b_hz, 145600000);
    EXPECT_EQ(split->tone, 8);
}

TEST(BandRecordText, LinesThatAreNoRecord) {
    for (const char* line : {"", "01A00007100000B00007100000", "01A00007100000B000071000009990",
                             "31A00007100000B00007100000999", "06A00007100000B00007100000999",
                             "01A0000710000xB00007100000999", "01X00007100000B00007100000999",
                             "01A00007100000B00007100000199", "01A00007100000B0000710000099 "})
        EXPECT_FALSE(band_record_of_text(line)) << '"' << line << '"';
}

TEST(ChannelRecordText, RecordsAreWrittenAsTheyWereRead) {
    for (const char* line : {"0104A00007050000B00007050000999", "1512A00145000000B00145600000" "0012",
                             "0499A00000500000B00000500000999", "0713A00432000000B00432000000" "0042"}) {
        ChannelSlot slot = channel_slot_of_line(line);
        ASSERT_TRUE(std::holds_alternative<ChannelRecord>(slot)) << line;
        EXPECT_EQ(channel_line(slot), line);
    }
    const ChannelRecord record = std::get<ChannelRecord>(channel_slot_of_line("1512A00145000000B00145600000" "0012"));
    EXPECT_TRUE(record.split);
    EXPECT_EQ(record.band, Band::m2);
    EXPECT_EQ(record.tone, 12);
    EXPECT_EQ(std::get<ChannelRecord>(channel_slot_of_line("0499A00000500000B00000500000999")).band, std::nullopt);
}

// Empty slots, and lines kept as read: written back unchanged, the ones
// not beginning with "9" listed by the report, none of them a channel.
TEST(ChannelRecordText, EmptySlotsAndKeptLines) {
    EXPECT_EQ(channel_line(channel_slot_of_line("")), "9");
    EXPECT_EQ(channel_line(channel_slot_of_line("9")), "9");
    EXPECT_FALSE(slot_used(channel_slot_of_line("9")));
    struct Case {
        const char* line;
        bool used;
    } cases[] = {
        {"9 and more", false},
        {"garbled ; line", true},
        {"0604A00007100000B00007100000999", true},    // mode 6
        {"2104A00007100000B00007100000999", true},    // no such VFO flag
        {"0100A00007100000B00007100000999", true},    // band 0
        {"0114A00007100000B00007100000999", true},    // band 14
        {"0104A00007100000B00007100000012", true},    // a tone field without its leading "0"
        {"0104A00007100000B00007100000" "00123", true},  // a tone field too long
        {"0104A00007100000B00007100000" "0999", true},   // "0" before no tone
    };
    for (const Case& c : cases) {
        ChannelSlot slot = channel_slot_of_line(c.line);
        EXPECT_TRUE(std::holds_alternative<KeptChannelLine>(slot)) << c.line;
        EXPECT_EQ(channel_line(slot), c.line);
        EXPECT_EQ(slot_used(slot), c.used) << c.line;
    }
}

}  // namespace
}  // namespace pelora::testing
