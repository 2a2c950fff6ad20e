// The command tables: exact answers to queries, what sets change, and the
// commands the radio refuses with "?;". The TS-590S table (the default
// model) in full; the other models where their dialect differs.
#include "command_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace radiosim {
namespace {

// A state whose every field differs from its neighbours and from the start
// values, so an answer taken from the wrong field shows.
RadioState distinct_state() {
  // The receive VFO, transmit VFO and zero-beat fields are not assigned here, so they keep their
  // start values and the query cases expect FR0, FT0 and CA0 for them.
  RadioState s;
  s.vfo_a_hz = 7012345;
  s.vfo_b_hz = 144300000;
  s.mode = 3;
  s.data_mode = 1;
  s.filter_high = 11;
  s.filter_low = 4;
  s.filter_width = 250;
  s.preamp = 1;
  // The set takes two digits and the answer carries four: 1 is set by "RA01" and reads back as
  // "RA0100;".
  s.attenuator = 1;
  s.noise_blanker = 1;
  s.nb_level = 7;
  s.noise_reduction = 2;
  s.nr_level = 9;
  // One number holds both notch digits, so 10 is sent as "NT10;". Further down 21 is also taken,
  // while 30 and 02 are refused.
  s.notch = 10;
  s.processor = 1;
  s.vox = 1;
  s.break_in = 1;
  s.power_watts = 35;
  s.af_gain = 123;
  s.rf_gain = 201;
  s.mic_gain = 45;
  s.keyer_speed = 27;
  s.squelch = 96;
  // Tone and tone squelch hold different numbers, so TN and CN cannot pass by reading each other's
  // field. The tone number also appears near the end of the IF answer.
  s.tone_number = 12;
  s.ctcss_number = 33;
  s.tone_mode = 1;
  s.tuner = 110;
  // On the TS-590S this choice does not show in the RM answer, which lists all three meters. On
  // the TS-2000 it selects the one meter that is answered.
  s.meter = 3;
  s.auto_info = 2;
  s.s_meter = 17;
  return s;
}

// The query is written without its ";", as execute takes it, while the expected answer includes
// the ";" that ends it.
struct QueryCase {
  const char* query;
  const char* answer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be listed as the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.query; }

class QueryAnswer : public testing::TestWithParam<QueryCase> {};

// Each case builds its own state, so the order of the cases does not matter. The model number is
// left at its start value, which is why ID is expected to answer 021.
TEST_P(QueryAnswer, AnswersExactly) {
  RadioState state = distinct_state();
  const Outcome outcome = execute(GetParam().query, state);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(outcome.answer, GetParam().answer);
}

// The IF answer is the densest. Counting from 0, characters 2 to 12 are the VFO A frequency, 28 is
// 0 for receiving, 29 is mode 3, 30 is the receive VFO, 32 is 0 because there is no split, 33 is
// tone mode 1 and 34 to 35 are tone number 12. Five blanks stand at 13 to 17, so a lost blank
// shifts every later field.
INSTANTIATE_TEST_SUITE_P(
    EveryQuery, QueryAnswer,
    testing::Values(QueryCase{"FA", "FA00007012345;"}, QueryCase{"FB", "FB00144300000;"},
                    QueryCase{"FR", "FR0;"}, QueryCase{"FT", "FT0;"}, QueryCase{"MD", "MD3;"},
                    QueryCase{"DA", "DA1;"}, QueryCase{"SH", "SH11;"}, QueryCase{"SL", "SL04;"},
                    QueryCase{"FW", "FW0250;"}, QueryCase{"PA", "PA1;"}, QueryCase{"RA", "RA0100;"},
                    QueryCase{"NB", "NB1;"}, QueryCase{"NL", "NL007;"}, QueryCase{"NR", "NR2;"},
                    QueryCase{"RL", "RL09;"}, QueryCase{"NT", "NT10;"}, QueryCase{"PR", "PR1;"},
                    QueryCase{"VX", "VX1;"}, QueryCase{"BI", "BI1;"}, QueryCase{"CA", "CA0;"},
                    QueryCase{"PC", "PC035;"}, QueryCase{"AG0", "AG0123;"},
                    QueryCase{"RG", "RG201;"}, QueryCase{"MG", "MG045;"},
                    QueryCase{"KS", "KS027;"}, QueryCase{"SQ0", "SQ0096;"},
                    QueryCase{"TN", "TN12;"}, QueryCase{"CN", "CN33;"}, QueryCase{"CT", "CT1;"},
                    QueryCase{"AC", "AC110;"}, QueryCase{"AI", "AI2;"},
                    QueryCase{"SM0", "SM00017;"}, QueryCase{"ID", "ID021;"},
                    QueryCase{"FV", "FV1.04;"}, QueryCase{"PS", "PS1;"},
                    // Receiving, every meter reads 0 whatever SWR and ALC would be.
                    QueryCase{"RM", "RM10000;RM20000;RM30000;"}, QueryCase{"TY", "TYK 00;"},
                    QueryCase{"IF", "IF00007012345     +000000000030001120;"}));

// One row is a full round trip: the set to send, the query that reads it back, and the state field
// in between.
struct SetCase {
  const char* set;
  const char* query;
  const char* answer;          // the query's answer after the set
  // A pointer to member lets one test body check whichever field the row names. It only accepts
  // int members of RadioState.
  int RadioState::*field;
  int value;                   // the field after the set
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.set; }

class SetCommand : public testing::TestWithParam<SetCase> {};

// The field and the answer are checked separately, so a set that stores a wrong value cannot be
// hidden by a query that formats it wrongly in the opposite way.
TEST_P(SetCommand, ChangesStateAndAnswersNothing) {
  const SetCase& c = GetParam();
  RadioState state;
  const Outcome set = execute(c.set, state);
  EXPECT_TRUE(set.accepted) << c.set;
  EXPECT_EQ(set.answer, "") << c.set;
  // The member access in c.field binds tighter than ".*", so this reads the field of state that
  // the row points to.
  EXPECT_EQ(state.*c.field, c.value) << c.set;
  EXPECT_EQ(execute(c.query, state).answer, c.answer) << c.set;
}

// Some answers look unlike their set. RM3 stores the choice 3, yet RM still lists all three
// meters, at 0 because the radio is receiving. TX and TX2 both give an IF answer with 1 at
// character 28; the digit after TX is checked through tx_source instead.
INSTANTIATE_TEST_SUITE_P(
    PanelAndHamlibSets, SetCommand,
    testing::Values(
        SetCase{"FR1", "FR", "FR1;", &RadioState::rx_vfo, 1},
        SetCase{"FT1", "FT", "FT1;", &RadioState::tx_vfo, 1},
        SetCase{"MD1", "MD", "MD1;", &RadioState::mode, 1},
        SetCase{"MD3", "MD", "MD3;", &RadioState::mode, 3},
        SetCase{"MD4", "MD", "MD4;", &RadioState::mode, 4},  // FM on a TS-590
        SetCase{"MD5", "MD", "MD5;", &RadioState::mode, 5},  // AM on a TS-590
        SetCase{"MD9", "MD", "MD9;", &RadioState::mode, 9},
        SetCase{"DA1", "DA", "DA1;", &RadioState::data_mode, 1},
        SetCase{"SH12", "SH", "SH12;", &RadioState::filter_high, 12},
        SetCase{"SH00", "SH", "SH00;", &RadioState::filter_high, 0},
        SetCase{"SL03", "SL", "SL03;", &RadioState::filter_low, 3},
        SetCase{"FW1500", "FW", "FW1500;", &RadioState::filter_width, 1500},
        SetCase{"FW0050", "FW", "FW0050;", &RadioState::filter_width, 50},
        SetCase{"FW0001", "FW", "FW0001;", &RadioState::filter_width, 1},
        SetCase{"PA1", "PA", "PA1;", &RadioState::preamp, 1},
        SetCase{"RA01", "RA", "RA0100;", &RadioState::attenuator, 1},
        SetCase{"NB1", "NB", "NB1;", &RadioState::noise_blanker, 1},
        SetCase{"NL010", "NL", "NL010;", &RadioState::nb_level, 10},
        SetCase{"NR1", "NR", "NR1;", &RadioState::noise_reduction, 1},
        SetCase{"RL08", "RL", "RL08;", &RadioState::nr_level, 8},
        SetCase{"NT10", "NT", "NT10;", &RadioState::notch, 10},
        SetCase{"NT21", "NT", "NT21;", &RadioState::notch, 21},
        SetCase{"NB2", "NB", "NB2;", &RadioState::noise_blanker, 2},
        SetCase{"RM3", "RM", "RM10000;RM20000;RM30000;", &RadioState::meter, 3},
        SetCase{"PR1", "PR", "PR1;", &RadioState::processor, 1},
        SetCase{"VX1", "VX", "VX1;", &RadioState::vox, 1},
        SetCase{"BI1", "BI", "BI1;", &RadioState::break_in, 1},
        SetCase{"CA1", "CA", "CA1;", &RadioState::zero_beat, 1},
        SetCase{"PC050", "PC", "PC050;", &RadioState::power_watts, 50},
        SetCase{"PC005", "PC", "PC005;", &RadioState::power_watts, 5},
        SetCase{"AG0080", "AG0", "AG0080;", &RadioState::af_gain, 80},
        SetCase{"RG255", "RG", "RG255;", &RadioState::rf_gain, 255},
        SetCase{"MG017", "MG", "MG017;", &RadioState::mic_gain, 17},
        SetCase{"KS015", "KS", "KS015;", &RadioState::keyer_speed, 15},  // the panel's "KS0" + 2
        SetCase{"KS045", "KS", "KS045;", &RadioState::keyer_speed, 45},
        SetCase{"SQ0060", "SQ0", "SQ0060;", &RadioState::squelch, 60},
        SetCase{"TN42", "TN", "TN42;", &RadioState::tone_number, 42},
        SetCase{"CN08", "CN", "CN08;", &RadioState::ctcss_number, 8},
        SetCase{"CT1", "CT", "CT1;", &RadioState::tone_mode, 1},
        SetCase{"AC110", "AC", "AC110;", &RadioState::tuner, 110},
        SetCase{"AC111", "AC", "AC111;", &RadioState::tuner, 111},
        SetCase{"AC000", "AC", "AC000;", &RadioState::tuner, 0},
        SetCase{"AI0", "AI", "AI0;", &RadioState::auto_info, 0},
        SetCase{"TX", "IF", "IF00014074000     +000000000120000080;", &RadioState::transmitting, 1},
        SetCase{"TX2", "IF", "IF00014074000     +000000000120000080;", &RadioState::tx_source, 2},
        SetCase{"PS1", "PS", "PS1;", &RadioState::power_on, 1}));

// This shares only a name with the parameterized fixture: it runs as suite SetCommand, the rows
// above as PanelAndHamlibSets/SetCommand. Both VFOs are set before either is checked, so a set
// that lands in the wrong VFO shows.
TEST(SetCommand, FrequenciesTakeElevenDigitsOfHertz) {
  RadioState state;
  EXPECT_TRUE(execute("FA00007100000", state).accepted);
  EXPECT_TRUE(execute("FB00050100000", state).accepted);
  EXPECT_EQ(state.vfo_a_hz, 7100000);
  EXPECT_EQ(state.vfo_b_hz, 50100000);
  EXPECT_EQ(execute("FA", state).answer, "FA00007100000;");
  EXPECT_EQ(execute("FB", state).answer, "FB00050100000;");
}

// Levels outside the radio's range are pulled to the nearest end, as Hamlib
// expects when it probes a level's limits.
struct ClampCase {
  // No field pointer is needed here, because the value that was kept is read from the query's
  // answer.
  const char* set;
  const char* query;
  const char* answer;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.set; }

class LevelClamp : public testing::TestWithParam<ClampCase> {};

// The set has to be accepted even though its value is out of range. That separates levels, which
// are clamped, from choices such as mode or filter width, where a value the radio lacks is
// refused.
TEST_P(LevelClamp, PullsToTheNearestEnd) {
  RadioState state;
  const Outcome set = execute(GetParam().set, state);
  EXPECT_TRUE(set.accepted);
  EXPECT_EQ(execute(GetParam().query, state).answer, GetParam().answer);
}

// Clamping applies only once the digit count is right: PC255 becomes 100 W, whereas PC50 is
// refused below. In AG0999 the first 0 is the receiver digit and 999 is the level, which becomes
// 255. PC and KS have low ends above zero, so PC000 gives 5 and KS001 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelClamp,
    testing::Values(ClampCase{"PC000", "PC", "PC005;"}, ClampCase{"PC255", "PC", "PC100;"},
                    ClampCase{"MG255", "MG", "MG100;"}, ClampCase{"AG0999", "AG0", "AG0255;"},
                    ClampCase{"RG300", "RG", "RG255;"}, ClampCase{"KS001", "KS", "KS004;"},
                    ClampCase{"KS099", "KS", "KS060;"}, ClampCase{"SQ0400", "SQ0", "SQ0255;"},
                    ClampCase{"NL099", "NL", "NL010;"}, ClampCase{"RL99", "RL", "RL10;"}));

// The parameter is a plain C string, which GoogleTest prints by itself, so this fixture has no
// PrintTo.
class Refused : public testing::TestWithParam<const char*> {};

// Starting from the distinct state rather than the start values matters here: a refused command
// that quietly reset a field to its start value would otherwise go unnoticed.
TEST_P(Refused, AnswersQuestionMarkAndChangesNothing) {
  RadioState state = distinct_state();
  const Outcome outcome = execute(GetParam(), state);
  EXPECT_FALSE(outcome.accepted) << GetParam();
  // Nothing changed: every query still answers as in the distinct state.
  RadioState untouched = distinct_state();
  // Both states are asked through execute, so the comparison stays valid if an answer's format
  // changes. The loop names the refused command and the query whose answer moved.
  for (const char* query : {"FA", "FB", "MD", "PC", "AG0", "KS", "AC", "NT", "FR", "FT", "RM"}) {
    EXPECT_EQ(execute(query, state).answer, execute(query, untouched).answer)
        << GetParam() << " changed " << query;
  }
}

// Many rows miss a valid command by one step. FA0001407400 has ten digits and FA000140740000
// twelve, where eleven are needed. FA00000029999 is 1 Hz below the lowest frequency taken and
// FA00060000000 is 1 Hz above the highest. TN43 and CN42 are each one past the last number in
// their table.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Refused,
    testing::Values(
        // unknown letters, lower case, the panel's wake-up word, too short
        "ZZ", "fa", "Poweron", "F", "",
        // wrong digit counts
        "FA0001407400", "FA000140740000", "PC50", "PC0050", "KS15", "AG100", "SH1", "CN0008",
        "NL10", "RL1", "TN8", "AC11", "RA1", "NT1", "CA01", "CN012",
        // non-digits where digits belong
        "FA0001407400X", "FA-0014074000", "PC 50", "KS0a5", "MDx",
        // values the radio does not have
        "MD0", "MD8", "PA2", "RA02", "NB3", "NT30", "NT02", "AC120", "AC211", "FR2", "FT2",
        "CT3", "SH14", "SL12", "FW2600", "FW0700", "TN43", "CN42", "FA00000029999",
        "FA00060000000",
        // the main-receiver digit is fixed
        "AG1100", "AG", "SQ1060", "SM", "SM1",
        // query-only and special commands with arguments they do not take
        "SM00010", "ID1", "ID021", "FV1", "IF0", "PS5", "PS11", "RM4", "RM0", "RM11", "TX3",
        "TX11", "RX1"));

// What each model has: the frequencies it tunes (FA and FB alike), its
// tone numbers and tone squelch numbers. Outside them the radio answers
// "?;" and keeps what it had.
struct HasCase {
  int model;
  const char* command;
  bool accepted;
};

// The model name is printed with the command, because the same command occurs for several models
// with different outcomes.
void PrintTo(const HasCase& c, std::ostream* os) { *os << model_name(c.model) << " " << c.command; }

class ModelHas : public testing::TestWithParam<HasCase> {};

// The state is copied after the model number is set, so the copy differs from the state only by
// what the command does. VFO B starts on 144.3 MHz whatever the model, since assigning a field
// directly passes no range check.
TEST_P(ModelHas, TakesWhatTheModelHasAndRefusesTheRest) {
  const HasCase& c = GetParam();
  RadioState state = distinct_state();
  state.model_id = c.model;
  const RadioState before = state;
  const Outcome outcome = execute(c.command, state);
  EXPECT_EQ(outcome.accepted, c.accepted);
  // An accepted command may change the state, so only refusals are compared. These four fields are
  // the ones FA, FB, TN and CN write.
  if (!c.accepted) {
    EXPECT_EQ(state.vfo_a_hz, before.vfo_a_hz);
    EXPECT_EQ(state.vfo_b_hz, before.vfo_b_hz);
    EXPECT_EQ(state.tone_number, before.tone_number);
    EXPECT_EQ(state.ctcss_number, before.ctcss_number);
  }
}

// Limits are mostly tested in pairs: the TS-480 refuses 99999 Hz and takes 100000 Hz. The upper
// end of 6 m differs by model: the TS-2000 takes exactly 60000000 Hz, which the TS-590S refuses.
// FB00152000001 is 1 Hz past the top of the TS-2000's 2 m range.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelHas,
    testing::Values(
        // TS-590S/SG: 30 kHz to 60 MHz; tones 00-42, 42 the burst.
        HasCase{kTs590S, "FA00000030000", true}, HasCase{kTs590SG, "FA00059999999", true},
        HasCase{kTs590S, "FA00145000000", false}, HasCase{kTs590SG, "FB00432000000", false},
        HasCase{kTs590S, "TN42", true}, HasCase{kTs590S, "CN41", true}, HasCase{kTs590S, "CN42", false},
        // TS-480: 100 kHz to 60 MHz.
        HasCase{kTs480, "FA00000099999", false}, HasCase{kTs480, "FA00000100000", true},
        HasCase{kTs480, "FA00070200000", false}, HasCase{kTs480, "NT1", false},
        // TS-2000: HF and 6 m, 2 m, 70 cm (K type); none between, no 23 cm.
        HasCase{kTs2000, "FA00000299999", false}, HasCase{kTs2000, "FA00060000000", true},
        HasCase{kTs2000, "FA00100000000", false}, HasCase{kTs2000, "FA00145000000", true},
        HasCase{kTs2000, "FB00152000001", false}, HasCase{kTs2000, "FA00432000000", true},
        HasCase{kTs2000, "FA01296000000", false},
        // TS-2000 tones 01-39 (39 the burst), CN 01-38.
        HasCase{kTs2000, "TN00", false}, HasCase{kTs2000, "TN01", true}, HasCase{kTs2000, "TN39", true},
        HasCase{kTs2000, "TN40", false}, HasCase{kTs2000, "CN00", false}, HasCase{kTs2000, "CN38", true},
        HasCase{kTs2000, "CN39", false},
        // TS-890S (K type): 100 kHz to 60 MHz, no 4 m; tones 00-50, CN 00-49.
        HasCase{kTs890S, "FA00070200000", false}, HasCase{kTs890S, "FA00050150000", true},
        HasCase{kTs890S, "TN50", true}, HasCase{kTs890S, "TN51", false}, HasCase{kTs890S, "CN42", true},
        HasCase{kTs890S, "CN49", true}, HasCase{kTs890S, "CN50", false}));

TEST(InformationAnswer, HasTheTs590LengthAndFieldsWhereHamlibReadsThem) {
  RadioState state;
  state.vfo_a_hz = 3573000;
  state.vfo_b_hz = 3575000;
  state.mode = 1;
  // FR has to come before FT. FR also moves the transmit VFO, so sending FR0 after FT1 would put
  // both on VFO A and end the split this test needs.
  ASSERT_TRUE(execute("FR0", state).accepted);
  ASSERT_TRUE(execute("FT1", state).accepted);

  std::string info = execute("IF", state).answer;
  // This one is an ASSERT because the fixed positions read below are only valid when the answer
  // has its full length.
  ASSERT_EQ(info.size(), 38u);
  EXPECT_EQ(info.substr(2, 11), "00003573000");
  EXPECT_EQ(info[28], '0');  // receiving
  EXPECT_EQ(info[29], '1');  // LSB
  EXPECT_EQ(info[30], '0');  // VFO A
  EXPECT_EQ(info[32], '1');  // split: receive on A, transmit on B
  EXPECT_EQ(info.back(), ';');

  // Transmitting in split shows the transmit frequency.
  ASSERT_TRUE(execute("TX", state).accepted);
  // The same positions are read again: the frequency changes from VFO A's 3573000 to VFO B's
  // 3575000, and character 28 from 0 to 1.
  info = execute("IF", state).answer;
  EXPECT_EQ(info.substr(2, 11), "00003575000");
  EXPECT_EQ(info[28], '1');
  ASSERT_TRUE(execute("RX", state).accepted);
  EXPECT_EQ(execute("IF", state).answer[28], '0');
}

// FT moves only the transmit VFO, while FR moves both. After FT1 the receive VFO is still 0, so
// the effect of FR0 shows in tx_vfo going from 1 back to 0; FR1 then takes both to 1.
TEST(VfoSelection, ReceiveVfoAlsoBecomesTheTransmitVfo) {
  RadioState state;
  ASSERT_TRUE(execute("FT1", state).accepted);
  EXPECT_EQ(state.tx_vfo, 1);
  ASSERT_TRUE(execute("FR0", state).accepted);  // the panel's "split off"
  EXPECT_EQ(state.rx_vfo, 0);
  EXPECT_EQ(state.tx_vfo, 0);
  ASSERT_TRUE(execute("FR1", state).accepted);
  EXPECT_EQ(state.tx_vfo, 1);
}

// Each of these model numbers has two digits, so a single added 0 gives the three digits of the
// answer, for example 19 as "ID019;".
TEST(ModelNumber, IdAnswersTheConfiguredModel) {
  for (int model : {kTs2000, kTs480, kTs590S, kTs590SG, kTs890S}) {
    RadioState state;
    state.model_id = model;
    EXPECT_EQ(execute("ID", state).answer, "ID0" + std::to_string(model) + ";");
  }
}

// How each model shows its meters: SWR 12 and ALC 7 on the air, 0 receiving.
struct MeterCase {
  int model;
  const char* choose;  // the meter choice, answered nothing
  bool on_the_air;
  const char* answer;  // the answer to "RM"
};

void PrintTo(const MeterCase& c, std::ostream* os) {
  *os << model_name(c.model) << " " << c.choose << (c.on_the_air ? " on the air" : "");
}

class MeterReading : public testing::TestWithParam<MeterCase> {};

// SWR and ALC hold different values and are set whether or not the radio transmits. The receiving
// rows therefore prove that RM hides them, not that they were zero to begin with.
TEST_P(MeterReading, ChoiceAnswersNothingAndRmReadsTheModelsMeters) {
  const MeterCase& c = GetParam();
  RadioState state;
  state.model_id = c.model;
  state.swr = 12;
  state.alc = 7;
  state.transmitting = c.on_the_air ? 1 : 0;
  const Outcome choice = execute(c.choose, state);
  EXPECT_TRUE(choice.accepted) << c.choose;
  EXPECT_EQ(choice.answer, "");
  EXPECT_EQ(execute("RM", state).answer, c.answer);
}

// The first digit after RM is the meter, the rest its reading. On the TS-590S "RM10012;" is meter
// 1 (SWR) at 12 in four digits. On the TS-890S "RM21" switches meter 2 on, and "RM2012;" is then
// meter 2 (SWR) at 012 in three digits. The same digit thus means different meters on different
// models.
INSTANTIATE_TEST_SUITE_P(
    Models, MeterReading,
    testing::Values(MeterCase{kTs590S, "RM1", true, "RM10012;RM20000;RM30007;"},
                    MeterCase{kTs590S, "RM3", false, "RM10000;RM20000;RM30000;"},
                    MeterCase{kTs480, "RM3", true, "RM10012;RM20000;RM30007;"},
                    // The TS-2000 answers the meter chosen.
                    MeterCase{kTs2000, "RM1", true, "RM10012;"},
                    MeterCase{kTs2000, "RM3", true, "RM30007;"},
                    MeterCase{kTs2000, "RM3", false, "RM30000;"},
                    // The TS-890S shows meters one by one: 1 ALC, 2 SWR.
                    // with three digits (Hamlib 4.6 simts890.c).
                    MeterCase{kTs890S, "RM21", true, "RM2012;"},
                    MeterCase{kTs890S, "RM11", true, "RM1007;"}));

// At the start no meter is shown, so a bare RM is refused. Meter 2 is switched on before meter 1,
// yet the answer lists meter 1 first: the order is by number, not by switching. RM10 turns off
// meter 1 alone and leaves meter 2 in the answer.
TEST(MeterReading, Ts890ReadsEveryMeterShownAndNothingWhenNoneIs) {
  RadioState state;
  state.model_id = kTs890S;
  state.transmitting = 1;
  state.swr = 20;
  state.alc = 30;
  EXPECT_FALSE(execute("RM", state).accepted);
  ASSERT_TRUE(execute("RM21", state).accepted);
  ASSERT_TRUE(execute("RM11", state).accepted);
  EXPECT_EQ(execute("RM", state).answer, "RM1030;RM2020;");
  ASSERT_TRUE(execute("RM10", state).accepted);
  EXPECT_EQ(execute("RM", state).answer, "RM2020;");
}

// The last digit of AC controls the run. AC111 loads the full kTuneMs, and nothing here lets time
// pass, so the exact value can be compared. AC110 clears the remaining time while the first two
// digits stay the same.
TEST(Tuner, TuningDigitStartsAndStopsATuningRun) {
  RadioState state;
  ASSERT_TRUE(execute("AC111", state).accepted);
  EXPECT_EQ(state.tuning_ms_left, kTuneMs);
  ASSERT_TRUE(execute("AC110", state).accepted);
  EXPECT_EQ(state.tuning_ms_left, 0);
}

// Each turn starts with a new state, so PS9 is tested on a radio that PS0 has not already switched
// off.
TEST(PowerCommand, Ps0AndPs9SwitchTheRadioOff) {
  for (const char* off : {"PS0", "PS9"}) {
    RadioState state;
    const Outcome outcome = execute(off, state);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.answer, "");
    EXPECT_EQ(state.power_on, 0) << off;
  }
}

struct MenuCase {
  int model;
  const char* set;
  const char* query;
  const char* answer;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.set; }

class MenuItem : public testing::TestWithParam<MenuCase> {};

// Setting the model number alone decides which menu form is valid, so the set and the query of a
// row must both be in that model's form.
TEST_P(MenuItem, SetThenReadBackInTheModelsNumbering) {
  const MenuCase& c = GetParam();
  RadioState state;
  state.model_id = c.model;
  const Outcome set = execute(c.set, state);
  EXPECT_TRUE(set.accepted) << c.set;
  EXPECT_EQ(set.answer, "");
  EXPECT_EQ(execute(c.query, state).answer, c.answer);
}

// On the TS-590S, TS-590SG and TS-2000 a menu command is a three-digit item, four zeros and the
// value: EX0310000123 is item 031 with value 123. The TS-890S uses five digits, a blank and the
// value, as in "EX00601 3". The value comes back with as many digits as it was sent with, so
// "0000045" ends in 45 and not in a padded number.
INSTANTIATE_TEST_SUITE_P(
    Numbering, MenuItem,
    testing::Values(MenuCase{kTs590S, "EX03100001", "EX0310000", "EX03100001;"},
                    MenuCase{kTs590S, "EX0310000123", "EX0310000", "EX0310000123;"},
                    MenuCase{kTs2000, "EX0050000007", "EX0050000", "EX0050000007;"},
                    MenuCase{kTs590SG, "EX0990000045", "EX0990000", "EX0990000045;"},
                    MenuCase{kTs890S, "EX00601 3", "EX00601", "EX00601 3;"},
                    MenuCase{kTs890S, "EX12345 150", "EX12345", "EX12345 150;"}));

// An unset item reads "0" in the TS-590S form and "000" after the blank in the TS-890S form. Item
// 032 is asked first, next to the stored 031, to show that one item's value does not appear under
// another.
TEST(MenuItem, UnsetItemsReadZeroAndItemsAreKeptApart) {
  RadioState state;
  ASSERT_TRUE(execute("EX03100001", state).accepted);
  EXPECT_EQ(execute("EX0320000", state).answer, "EX03200000;");
  EXPECT_EQ(execute("EX0310000", state).answer, "EX03100001;");
  state.model_id = kTs890S;
  EXPECT_EQ(execute("EX00011", state).answer, "EX00011 000;");
}

struct WrongMenuForm {
  int model;
  const char* command;
};

void PrintTo(const WrongMenuForm& c, std::ostream* os) { *os << c.model << " " << c.command; }

class MenuRefused : public testing::TestWithParam<WrongMenuForm> {};

// The menu must stay empty as well: neither a refused set nor a refused read may leave an entry
// behind.
TEST_P(MenuRefused, OtherNumberingOrMalformed) {
  RadioState state;
  state.model_id = GetParam().model;
  EXPECT_FALSE(execute(GetParam().command, state).accepted) << GetParam().command;
  EXPECT_TRUE(state.menu.empty());
}

// EX0310001 has the right seven digits but ends in 0001 where the four zeros belong. The value has
// a length limit too: 123 is taken above, while 123456789 is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, MenuRefused,
    testing::Values(WrongMenuForm{kTs890S, "EX0310000"}, WrongMenuForm{kTs890S, "EX03100001"},
                    WrongMenuForm{kTs590S, "EX00601 "}, WrongMenuForm{kTs590S, "EX00601 3"},
                    WrongMenuForm{kTs590S, "EX031000"}, WrongMenuForm{kTs590S, "EX0310001"},
                    WrongMenuForm{kTs590S, "EX03100001X"}, WrongMenuForm{kTs590S, "EX0A10000"},
                    WrongMenuForm{kTs590S, "EX0310000123456789"}, WrongMenuForm{kTs590S, "EX"},
                    // The read has no blank; a blank must be followed by a value.
                    WrongMenuForm{kTs890S, "EX00601 "}, WrongMenuForm{kTs890S, "EX00601 1.5"},
                    WrongMenuForm{kTs890S, "EX0060"}));

// The inner loop starts after i, so each pair is compared once and no entry is compared with
// itself. A command listed twice for a model would fail here.
TEST(CommandLetters, ListsEveryCommandOnce) {
  for (int model : {kTs2000, kTs480, kTs590S, kTs590SG, kTs890S}) {
    const std::vector<std::string> letters = command_letters(model);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      EXPECT_EQ(letters[i].size(), 2u);
      for (std::size_t j = i + 1; j < letters.size(); ++j) EXPECT_NE(letters[i], letters[j]);
    }
  }
}

// Where a model's dialect departs from the TS-590S's: its own forms, and
// the TS-590S forms it refuses. An empty answer is a set taken without one.
struct DialectCase {
  int model;
  const char* command;
  bool accepted;
  const char* answer;
};

void PrintTo(const DialectCase& c, std::ostream* os) {
  *os << model_name(c.model) << " " << c.command;
}

class Dialect : public testing::TestWithParam<DialectCase> {};

// The order matters: fit_to_model needs the model number to be set already, and the S-meter value
// is assigned after it so that 12 is certain to be the reading answered.
TEST_P(Dialect, ModelAnswersInItsOwnForms) {
  const DialectCase& c = GetParam();
  RadioState state;
  state.model_id = c.model;
  fit_to_model(state);
  state.s_meter = 12;
  const Outcome outcome = execute(c.command, state);
  EXPECT_EQ(outcome.accepted, c.accepted) << c.command;
  // A refusal leaves the outcome's answer empty; the "?;" is not part of it. For refused rows the
  // table's answer is therefore ignored.
  EXPECT_EQ(outcome.answer, c.accepted ? c.answer : "") << c.command;
}

// The same letters can be a query on one model and a set on another. On the TS-890S "NB1" asks for
// blanker 1 and gets "NB10;", off, while "NB11" switches it on; on the TS-590S "NB1" is itself the
// set. "RL1" likewise answers "RL105;", number 1 at level 05. Each row has its own state, so NB11
// does not affect the NB1 row.
INSTANTIATE_TEST_SUITE_P(
    Models, Dialect,
    testing::Values(
        // TS-890S: the S-meter without a receiver digit, NB1/NB2, AG, SQ and
        // PR0 forms, a one-digit attenuator, RX without a digit, TO for the
        // tone squelch.
        DialectCase{kTs890S, "SM", true, "SM0012;"}, DialectCase{kTs890S, "SM0", false, ""},
        DialectCase{kTs890S, "NB1", true, "NB10;"}, DialectCase{kTs890S, "NB11", true, ""},
        DialectCase{kTs890S, "NB", false, ""}, DialectCase{kTs890S, "NB0", false, ""},
        DialectCase{kTs890S, "AG", true, "AG100;"}, DialectCase{kTs890S, "AG0", false, ""},
        DialectCase{kTs890S, "AG0080", false, ""}, DialectCase{kTs890S, "SQ", true, "SQ000;"},
        DialectCase{kTs890S, "SQ0", false, ""}, DialectCase{kTs890S, "RA1", true, ""},
        DialectCase{kTs890S, "RA01", false, ""}, DialectCase{kTs890S, "PR0", true, "PR00;"},
        DialectCase{kTs890S, "PR01", true, ""}, DialectCase{kTs890S, "PR1", false, ""},
        DialectCase{kTs890S, "RL1", true, "RL105;"}, DialectCase{kTs890S, "RL05", false, ""},
        DialectCase{kTs890S, "NT1", true, ""}, DialectCase{kTs890S, "NT10", false, ""},
        DialectCase{kTs890S, "RX", true, ""}, DialectCase{kTs890S, "RX0", false, ""},
        DialectCase{kTs890S, "TO2", true, ""}, DialectCase{kTs890S, "CT1", false, ""},
        DialectCase{kTs890S, "RM1", false, ""}, DialectCase{kTs890S, "TY", false, ""},
        DialectCase{kTs890S, "MDD", true, ""}, DialectCase{kTs890S, "MD", true, "MD2;"},
        DialectCase{kTs890S, "MD8", false, ""}, DialectCase{kTs890S, "MDG", false, ""},
        DialectCase{kTs590S, "MDD", false, ""},
        // TS-2000: a one-digit notch, SH up to 11, its own CW widths, the sub
        // receiver's AF gain, satellite mode, 144 and 430 MHz, no DA.
        DialectCase{kTs2000, "NT1", true, ""}, DialectCase{kTs2000, "NT10", false, ""},
        DialectCase{kTs2000, "PA", true, "PA00;"}, DialectCase{kTs2000, "RA", true, "RA0000;"},
        DialectCase{kTs2000, "SH11", true, ""}, DialectCase{kTs2000, "SH12", false, ""},
        DialectCase{kTs2000, "FW2000", true, ""}, DialectCase{kTs2000, "FW2500", false, ""},
        DialectCase{kTs2000, "FW0250", false, ""}, DialectCase{kTs2000, "AG1", true, "AG1100;"},
        DialectCase{kTs2000, "SA", true, "SA0000000;"}, DialectCase{kTs2000, "DA", false, ""},
        DialectCase{kTs2000, "TN00", false, ""}, DialectCase{kTs2000, "FA00145000000", true, ""},
        DialectCase{kTs2000, "TY", true, "TYK00;"},
        // TS-480: no notch but a beat canceller, RF gain 0-100, S-meter 0-20,
        // HF and 6 m only.
        DialectCase{kTs480, "NT10", false, ""}, DialectCase{kTs480, "BC1", true, ""},
        DialectCase{kTs480, "RG", true, "RG100;"}, DialectCase{kTs480, "SM0", true, "SM00012;"},
        DialectCase{kTs480, "FW2500", false, ""}, DialectCase{kTs480, "FA00145000000", false, ""},
        DialectCase{kTs480, "TY", true, "TYK01;"}, DialectCase{kTs480, "DA", false, ""},
        // TS-590S/SG: no 2 m, the SG's own TY form.
        DialectCase{kTs590S, "FA00145000000", false, ""}, DialectCase{kTs590SG, "TY", true, "TYK00;"}));

// The same RG255 is kept as 255 on the TS-590S. Here fit_to_model is not called, so the limit of
// 100 comes from the set command itself.
TEST(Dialect, Ts480RfGainSetsClampToItsRange) {
  RadioState state;
  state.model_id = kTs480;
  ASSERT_TRUE(execute("RG255", state).accepted);
  EXPECT_EQ(execute("RG", state).answer, "RG100;");
}

// The number is kept and answered as it stands, padded to "007", while commands and name fall back
// to the TS-590S.
TEST(Dialect, UnknownModelNumberRunsTheTs590STable) {
  RadioState state;
  state.model_id = 7;
  EXPECT_EQ(execute("ID", state).answer, "ID007;");
  EXPECT_EQ(execute("SM0", state).answer, "SM00000;");
  // This compares the text; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(model_name(7), "TS-590S");
}

}  // namespace
}  // namespace radiosim
