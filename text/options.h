// The command lines of tickdate-lines and tickdate-rule: one reader for a
// table of long and short options, and the help, version and usage texts
// that every such command shares, so that each command states only its own
// options and lines.
//
// The reader follows the usual conventions: "--name=VALUE" and "--name
// VALUE", an unambiguous beginning of a long name for the whole of it,
// short options bundled ("-ab") with a value after the letter or in the
// next argument ("-j8", "-j 8"), "-" an operand, and "--" ending the
// options. `--help`, `-h` and `--version` are every command's own.
//
// Example:
//   enum { field_option };
//   constexpr Option options[] = {
//       {"field", 'f', "N", "convert field N of each line", field_option},
//   };
//   constexpr Command command{"tickdate-lines", "[OPTION]... [FILE]...",
//                             "Convert each line of each FILE.\n", options, 23,
//                             "Exit status is 0 when every line was converted.\n"};
//   OptionReader reader{argc, argv};
//   for (Argument argument = next_argument(command, reader); argument.id != arguments_end;
//        argument = next_argument(command, reader)) {
//       if (argument.id == bad_option) {
//           std::fputs(usage_error_text(command.name, argument.problem).c_str(), stderr);
//           return 2;
//       }
//       ...  // an operand, help_option, version_option or field_option with its value
//   }
#ifndef TICKDATE_TEXT_OPTIONS_H
#define TICKDATE_TEXT_OPTIONS_H

#include <cstddef>
#include <span>
#include <string>

#include "notice.h"

namespace tickdate::text {

// One option of a command. A value_name marks an option that takes a value
// and names it in the help; `help` is its text there, lines apart by '\n'.
// An optional value is given only as "--name=VALUE" (the help shows
// "--name[=VALUE]"); without it the option's value is null.
struct Option {
    const char* long_name;   // or null
    char short_name;         // or '\0'
    const char* value_name;  // or null: the option takes no value
    const char* help;
    int id;  // what next_argument() returns for it; 0 or more
    bool value_optional = false;
};

// A command's own part of its help: "Usage: NAME USAGE", the description,
// its options with their help from `column` on, then -h, --help and
// --version, then the closing lines.
struct Command {
    const char* name;
    const char* usage;
    const char* description;
    std::span<const Option> options;
    std::size_t column;
    const char* closing;
};

// The ids next_argument() gives besides those of the options.
inline constexpr int operand = -1;
inline constexpr int arguments_end = -2;
inline constexpr int help_option = -3;
inline constexpr int version_option = -4;
inline constexpr int bad_option = -5;

// Where the reading of argv[1..argc-1] stands.
struct OptionReader {
    int argc;
    const char* const* argv;
    int at = 1;
    const char* bundle = nullptr;  // the short options left in a word
    bool options_done = false;
};

// An option with its value, an operand as `value`, the end, or a bad option
// with the message that says why (without the command's name).
struct Argument {
    int id;
    const char* value;
    std::string problem;
};

// The next argument of the command line.
Argument next_argument(const Command& command, OptionReader& reader);

// The text of --help.
std::string help_text(const Command& command);

// The text of --version.
std::string version_text(const char* command_name);

// "NAME: MESSAGE" and the line that points to --help, for standard error.
std::string usage_error_text(const char* command_name, const std::string& message);

}  // namespace tickdate::text

#endif  // TICKDATE_TEXT_OPTIONS_H
