/*
 * Pins down the text helpers at their edges: number parsing and formatting, positions counted from
 * 1, and strings of fixed capacity. Out-of-range input is expected to give a clamped, shortened or
 * empty result.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

// Values beyond the int range stop at its limits, and a blank after the sign ends the number, so "
// - 5" gives 0.
TEST(TextToNumber, ReadsTheLeadingNumberOnly) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},   {"  42x", 42},   {"\t-7", -7}, {"abc", 0},   {"", 0},
        {"-", 0},       {"0099", 99},    {"12 34", 12}, {" - 5", 0}, {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, CarriesOneLeadingBlank) {
    EXPECT_EQ(number_text(5), " 5");
    EXPECT_EQ(number_text(0), " 0");
    EXPECT_EQ(number_text(-12), " -12");
}

// A value too wide becomes all nines and a negative one all zeros, so the field never grows.
TEST(ZeroPadded, KeepsTheWidthWhateverTheValue) {
    EXPECT_EQ(zero_padded(50, 3), "050");
    EXPECT_EQ(zero_padded(14200000, 11), "00014200000");
    EXPECT_EQ(zero_padded(1000, 3), "999");
    EXPECT_EQ(zero_padded(-5, 3), "000");
}

TEST(FixedPositions, StayInsideTheText) {
    EXPECT_EQ(mid("FA00014200000;", 3, 11), "00014200000");
    EXPECT_EQ(mid("SM0", 6, 2), "");
    EXPECT_EQ(mid("SM001", 5, 2), "1");
    // Position 0 lies before the first character and uses up one of the two asked for, leaving
    // "a".
    EXPECT_EQ(mid("abc", 0, 2), "a");
    EXPECT_EQ(mid("abc", -5, 100), "abc");
    EXPECT_EQ(from("abc", 4), "");
    EXPECT_EQ(right("abc", 5), "abc");
    EXPECT_EQ(char_at("abc", 0), '\0');
    EXPECT_EQ(char_at("abc", 3), 'c');
    EXPECT_EQ(find_text("xxRM10005;", "RM1"), 3);
    EXPECT_EQ(find_text("xx", "RM1"), 0);
}

TEST(FixedText, CutsAtItsCapacity) {
    Text t(std::string(300, 'x'));
    EXPECT_EQ(t.size(), 254u);
    t += "more";
    EXPECT_EQ(t.size(), 254u);
    ReplyText r(std::string(300, 'y'));
    EXPECT_EQ(r.size(), 255u);
}

}  // namespace
}  // namespace pelora
