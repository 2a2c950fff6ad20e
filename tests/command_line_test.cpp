/*
 * Checks how an argument list becomes a CommandLine: run the program, print a text and end with 0,
 * or refuse with 2. The tests go through one helper and judge only the returned fields, so no
 * program is started.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelora {
namespace {

const ProgramInfo kProgram{"pelora", "2.9f", "Usage: pelora\n"};

// Puts the program's name in front, as main receives it. Unlike main's argv, no null pointer
// follows the last argument, so read_command_line must go by the count.
CommandLine read(std::vector<const char*> args) {
    args.insert(args.begin(), "pelora");
    return read_command_line(kProgram, static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsRunsTheProgram) {
    CommandLine line = read({});
    EXPECT_TRUE(line.run);
    EXPECT_TRUE(line.text.empty());
}

TEST(CommandLine, MenuRunsTheProgramAsTheMenuStartsIt) {
    CommandLine line = read({"--menu"});
    EXPECT_TRUE(line.run);
    EXPECT_TRUE(line.menu);
    EXPECT_FALSE(read({}).menu);
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithZero) {
    struct Case {
        const char* arg;
        const char* text;
    } cases[] = {{"--help", "Usage: pelora\n"}, {"-h", "Usage: pelora\n"}, {"--version", "pelora 2.9f\n"}};
    for (const Case& c : cases) {
        CommandLine line = read({c.arg});
        EXPECT_FALSE(line.run) << c.arg;
        EXPECT_EQ(line.exit_code, 0) << c.arg;
        EXPECT_FALSE(line.to_error) << c.arg;
        EXPECT_EQ(line.text, c.text) << c.arg;
    }
}

// An unknown argument is reported ahead of a wrong count: "--help -x" names '-x', while two known
// ones, even the same twice, get "takes one argument at most". Case matters, and an empty string
// counts as an argument.
TEST(CommandLine, AnythingElseIsRefusedWithTwo) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--halp"}, "pelora: unknown argument '--halp'\n"},
        {{"pelora.cfg"}, "pelora: unknown argument 'pelora.cfg'\n"},
        {{""}, "pelora: unknown argument ''\n"},
        {{"--help", "-x"}, "pelora: unknown argument '-x'\n"},
        {{"--version", "--help"}, "pelora: takes one argument at most\n"},
        {{"--menu", "--menu"}, "pelora: takes one argument at most\n"},
        {{"--Menu"}, "pelora: unknown argument '--Menu'\n"},
        {{"-H"}, "pelora: unknown argument '-H'\n"},
    };
    for (const Case& c : cases) {
        CommandLine line = read(c.args);
        EXPECT_FALSE(line.run) << c.says;
        EXPECT_EQ(line.exit_code, 2) << c.says;
        EXPECT_TRUE(line.to_error) << c.says;
        EXPECT_EQ(line.text, std::string(c.says) + "Try 'pelora --help'.\n");
    }
}

}  // namespace
}  // namespace pelora
