/*
 * Turns argv into one Parsed record, or ends the run early with a status. parse_options walks the
 * arguments and sends each word to the file list, to read_long_option or to read_short_options;
 * both option readers end in set_value, so a value is checked the same way in either form. A
 * status of -1 travels back up through these calls and means go on; another one stops the walk,
 * its text already written through show or usage_error. File names and the --tz rule are kept as
 * pointers into argv, which has to outlive the record.
 */
#include "options.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "lines_io.h"
#include "output.h"
#include "tickdate/timemodel.h"

namespace tickdate::lines {

namespace {

constexpr char help_text[] =
    "Usage: tickdate-lines [OPTION]... [FILE]...\n"
    "Convert each line of each FILE as tickdate converts its arguments, one output\n"
    "line for every input line, under the zone rule in TZ. With no FILE, or when\n"
    "FILE is -, read standard input.\n"
    "\n"
    "A line holds a time value, a date (mm/dd/yy or mm/dd/yyyy), or a date and its\n"
    "time (hh:mm:ss) separated by blanks, and converts only when it reads in full:\n"
    "no text after it, each field in its range, hexadecimal digits only after 0x.\n"
    "A line that cannot be converted gives an empty output line and a message on\n"
    "standard error.\n"
    "\n"
    "  -f, --field=N        convert field N of each line and pass the rest through\n"
    "  -d, --delimiter=C    fields are separated by the byte C (default: tab);\n"
    "                         needs -f\n"
    "      --tz=RULE        convert under RULE instead of the TZ of the environment\n"
    "      --name           append the zone name to each local time\n"
    "      --lenient        read each item as tickdate reads its arguments, passing\n"
    "                         over text after a value and fields out of range\n"
    "      --strict         read each item in full (the default)\n"
    "  -j, --jobs=N         convert with N threads (default: the cores available,\n"
    "                         at most 8)\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Exit status is 0 when every line was converted, 1 when a line could not be,\n"
    "and 2 for a usage error, a file that cannot be read, or output that cannot be\n"
    "written. SIGINT, SIGTERM and SIGHUP end the run after the write in progress,\n"
    "so that the output is whole lines.\n";

constexpr char version_text[] = "tickdate-lines " TICKDATE_VERSION_STRING
                                "\n"
                                "Copyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";

constexpr char try_help[] = "Try 'tickdate-lines --help' for more information.\n";

// Returns the status instead of exiting, so that each caller can hand it straight up to
// parse_options. Pieces left at their empty default write nothing, since write_sink returns at
// once on size 0.
int usage_error(Streams& streams, const char* message, const char* detail = "",
                const char* tail = "") {
    say(streams, "tickdate-lines: ", message, detail, tail, "\n");
    say(streams, try_help);
    return status_trouble;
}

// The help or version text on standard output, and the status it ends with.
int show(Streams& streams, const char* text) {
    bool failed = false;
    write_sink(streams.out, text, std::strlen(text), failed);
    if (failed) {
        // The error is copied first, because the writes made by say may change errno.
        const int error = errno;
        say(streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        return status_trouble;
    }
    return status_converted;
}

// A decimal number of 1 to 4294967295; false for anything else.
bool read_count(const char* text, std::uint32_t& count) {
    const char* end = text + std::strlen(text);
    // from_chars stops at the first byte that is no digit and skips no blanks: "12x" leaves ptr
    // short of the end, "4294967296" sets an out of range error and an empty text an invalid one.
    // Zero is refused because a field of 0 stands for no -f at all.
    const std::from_chars_result read = std::from_chars(text, end, count);
    return read.ec == std::errc{} && read.ptr == end && count > 0 && *text != '+';
}

enum class LongOption { None, Help, Version, Strict, Lenient, Name, Field, Delimiter, Jobs, Tz };

// takes_value decides the path in read_long_option: with a value the option goes to set_value,
// without one to set_flag.
struct LongName {
    const char* name;
    LongOption option;
    bool takes_value;
};

// The first letters have to stay distinct. find_long_option returns the first entry that matches,
// so two names with the same first letter would make a short beginning mean whichever stands
// earlier, with no message.
constexpr LongName long_names[] = {
    {"help", LongOption::Help, false},     {"version", LongOption::Version, false},
    {"strict", LongOption::Strict, false}, {"name", LongOption::Name, false},
    {"field", LongOption::Field, true},    {"delimiter", LongOption::Delimiter, true},
    {"jobs", LongOption::Jobs, true},      {"lenient", LongOption::Lenient, false},
    {"tz", LongOption::Tz, true},
};

// The long option that `text` (after "--", up to any "=") names in full or
// by an unambiguous beginning; the options begin with different letters.
const LongName* find_long_option(const char* text, std::size_t length) {
    // Comparing zero bytes matches every name, so without this test "--=x" would be taken for the
    // first entry, help.
    if (length == 0) {
        return nullptr;
    }
    for (const LongName& entry : long_names) {
        // Only `length` bytes are compared, which keeps "=VALUE" out of it: "fi=3" with length 2
        // matches "field", while "fieldx" with length 6 fails where the name has ended.
        if (std::strncmp(entry.name, text, length) == 0 && std::strlen(entry.name) >= length) {
            return &entry;
        }
    }
    return nullptr;
}

// Sets `option` from its value; a status of 2 on a bad one.
int set_value(Streams& streams, Parsed& parsed, char option, const char* value) {
    Options& options = parsed.options;
    std::uint32_t count = 0;
    // Cases are short option letters. 'z' is a letter for --tz alone, which has no short form:
    // read_short_options refuses it before it could get here. The default case is 'j'.
    switch (option) {
        case 'z':
            parsed.tz = value;
            break;
        case 'f':
            if (!read_count(value, count)) {
                return usage_error(streams, "invalid field number: '", value, "'");
            }
            options.field = count;
            break;
        case 'd':
            // Counts bytes, not characters: an empty value is refused, and so is a UTF-8 character
            // of two or more bytes.
            if (std::strlen(value) != 1) {
                return usage_error(streams, "the delimiter must be a single byte: '", value, "'");
            }
            // The cast keeps bytes above 127 from becoming negative where char is signed.
            options.delimiter = static_cast<unsigned char>(value[0]);
            // Noted separately, since a tab given with -d cannot be told from the default by its
            // value.
            parsed.delimiter = true;
            break;
        default:
            if (!read_count(value, count)) {
                return usage_error(streams, "invalid number of jobs: '", value, "'");
            }
            options.jobs = count;
            break;
    }
    return -1;
}

// A flag option: help and version end the run with their text; the others
// are set.
int set_flag(Streams& streams, Options& options, LongOption option) {
    // Strict and lenient write the same field, so the last one given wins. Only entries with
    // takes_value false reach this switch, which leaves --name for the default case.
    switch (option) {
        case LongOption::Help:
            return show(streams, help_text);
        case LongOption::Version:
            return show(streams, version_text);
        case LongOption::Strict:
            options.lenient = false;
            break;
        case LongOption::Lenient:
            options.lenient = true;
            break;
        default:
            options.name = true;
            break;
    }
    return -1;
}

// The long option at argv[at], with its value "=VALUE" or the next
// argument; a status when the run ends here, otherwise -1.
int read_long_option(int argc, const char* const* argv, int& at, Streams& streams, Parsed& parsed) {
    const char* argument = argv[at];
    const char* name = argument + 2;
    // The first '=' ends the name, so a value may hold more of them: "--tz=A=B" gives the value
    // "A=B".
    const char* equals = std::strchr(name, '=');
    const std::size_t length =
        equals == nullptr ? std::strlen(name) : static_cast<std::size_t>(equals - name);
    const LongName* entry = find_long_option(name, length);
    if (entry == nullptr) {
        return usage_error(streams, "unrecognized option '", argument, "'");
    }
    if (!entry->takes_value) {
        if (equals != nullptr) {
            // The name comes from the table, so an abbreviated option is reported in full:
            // "--he=1" names '--help'.
            return usage_error(streams, "option '--", entry->name, "' doesn't allow an argument");
        }
        return set_flag(streams, parsed.options, entry->option);
    }
    const char* value = equals != nullptr ? equals + 1 : nullptr;
    // "--field=" has an empty value, not a null one, so the next argument is not taken in its
    // place; read_count then refuses the empty text.
    if (value == nullptr) {
        if (at + 1 == argc) {
            return usage_error(streams, "option '--", entry->name, "' requires an argument");
        }
        // `at` is the loop index of parse_options, so moving it on keeps the value from being read
        // again as a file or an option. The value is taken even if it begins with '-'.
        value = argv[++at];
    }
    // Both forms of an option share the checks and messages of set_value through its short letter.
    const char letter = entry->option == LongOption::Field       ? 'f'
                        : entry->option == LongOption::Delimiter ? 'd'
                        : entry->option == LongOption::Tz        ? 'z'
                                                                 : 'j';
    return set_value(streams, parsed, letter, value);
}

// Short options at argv[at], bundled or not; a value follows its letter or
// is the next argument. A status when the run ends here, otherwise -1.
int read_short_options(int argc, const char* const* argv, int& at, Streams& streams,
                       Parsed& parsed) {
    // Every short option ends the bundle: -h ends the run, and the rest of
    // the word is the value of -f, -d or -j.
    const char letter = argv[at][1];
    // say takes terminated strings, so the letter needs one of its own. It is not NUL:
    // parse_options counts a lone "-" as a file.
    const char shown[2] = {letter, '\0'};
    if (letter == 'h') {
        return show(streams, help_text);
    }
    if (letter != 'f' && letter != 'd' && letter != 'j') {
        return usage_error(streams, "invalid option -- '", shown, "'");
    }
    // "-f3" gives "3" here, and "-f" an empty text that sends the search to the next argument. An
    // '=' is not skipped: "-f=3" gives "=3", which is refused.
    const char* value = argv[at] + 2;
    if (*value == '\0') {
        if (at + 1 == argc) {
            return usage_error(streams, "option requires an argument -- '", shown, "'");
        }
        value = argv[++at];
    }
    return set_value(streams, parsed, letter, value);
}

}  // namespace

Parsed parse_options(int argc, const char* const* argv, Streams& streams) {
    Parsed parsed{{}, {}, nullptr, false, -1};
    bool options_done = false;
    // The first status ends the walk, so what follows is not looked at: "--help --bogus" shows the
    // help and reports nothing.
    for (int at = 1; at < argc && parsed.status < 0; ++at) {
        const char* argument = argv[at];
        // A lone "-" is a file, standard input, and after "--" so is every word, even one that
        // begins with '-'.
        if (options_done || argument[0] != '-' || argument[1] == '\0') {
            parsed.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            options_done = true;
        } else if (argument[1] == '-') {
            parsed.status = read_long_option(argc, argv, at, streams, parsed);
        } else {
            parsed.status = read_short_options(argc, argv, at, streams, parsed);
        }
    }
    // A delimiter without a field would be passed over, and the whole line
    // read as one item.
    if (parsed.status < 0 && parsed.delimiter && parsed.options.field == 0) {
        // Tested only after the walk, so that -d may come before its -f.
        parsed.status = usage_error(streams, "a delimiter needs a field: give -f N with -d");
    }
    // The list is never empty on return, even when a status ends the run.
    if (parsed.files.empty()) {
        parsed.files.push_back("-");
    }
    return parsed;
}

}  // namespace tickdate::lines
