/*
 * Turns the program's arguments into one decision for the caller: run, print a text, or refuse.
 * Nothing is printed here; the text, its stream and the exit code go back in the result.
 */
#include "core/command_line.h"

namespace pelora {

namespace {

bool is_help(std::string_view a) { return a == "--help" || a == "-h"; }
bool is_version(std::string_view a) { return a == "--version"; }
bool is_menu(std::string_view a) { return a == "--menu"; }

CommandLine refuse(const ProgramInfo& program, const std::string& why) {
    CommandLine line;
    line.run = false;
    line.exit_code = 2;
    line.to_error = true;
    line.text = std::string(program.name) + ": " + why + "\nTry '" + std::string(program.name) + " --help'.\n";
    return line;
}

}  // namespace

CommandLine read_command_line(const ProgramInfo& program, int argc, const char* const argv[]) {
    if (argc <= 1) return {};
    // Unknown arguments are looked for before the count is checked, so "--help --colour" is
    // refused for naming "--colour", not for being two.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (!is_help(arg) && !is_version(arg) && !is_menu(arg)) return refuse(program, "unknown argument '" + std::string(arg) + "'");
    }
    if (argc > 2) return refuse(program, "takes one argument at most");
    CommandLine line;
    // argv[1] cannot be null here: a null reads as "" in the loop and is refused there.
    if (is_menu(argv[1])) {
        line.menu = true;
        return line;
    }
    line.run = false;
    if (is_help(argv[1]))
        line.text = std::string(program.help);
    else
        line.text = std::string(program.name) + " " + std::string(program.version) + "\n";
    return line;
}

}  // namespace pelora
