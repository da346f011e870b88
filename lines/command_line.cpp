/*
 * Turns the program's arguments into a CommandLine: the options, the files to read, and a status
 * that stays negative while the run may go on. Arguments are taken one at a time as the option
 * table describes them; plain switches are set at once and options with a value go through a
 * second step that checks it. Only after the last argument are the combinations judged, so the
 * order of options that need each other does not matter. The helpers share one convention: -1
 * means carry on, any other result is the exit status, its message already written.
 */
#include "command_line.h"

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "lines_io.h"
#include "options.h"
#include "output.h"

namespace tickdate::lines {

namespace {

// take_argument switches on these ids together with text::operand, text::bad_option and the help
// and version ids, so the two sets must not share a value; nor may one of these equal
// text::arguments_end, which would end the reading early.
enum OptionId {
    field_option,
    delimiter_option,
    tz_option,
    name_option,
    lenient_option,
    strict_option,
    jobs_option,
    csv_option,
    tsv_option,
    header_option,
    no_header_option,
    add_option,
    zero_option,
    format_option,
    unit_option
};

// The last id in a row ties the option to its case below. Rows with a null third entry take no
// value and are handled in take_argument; the others reach set_value.
constexpr text::Option own_options[] = {
    {"field", 'f', "FIELD",
     "convert field FIELD of each record, a number from 1\nor a name in the header, and pass "
     "the rest through",
     field_option},
    {"delimiter", 'd', "C", "fields are separated by the byte C (default: tab);\nneeds -f",
     delimiter_option},
    {"csv", '\0', nullptr, "records are CSV (RFC 4180); implies --header", csv_option},
    {"tsv", '\0', nullptr, "records are tab-separated; implies --header", tsv_option},
    {"header", '\0', nullptr,
     "the first record of each FILE is a header, passed\nthrough; -f NAME finds its field there",
     header_option},
    {"no-header", '\0', nullptr, "the first record is data too", no_header_option},
    {"add", '\0', "NAME",
     "keep the field and add the result after it, NAME in\nthe header (default: the field's "
     "name and _local or\n_value)",
     add_option, true},
    {"zero-terminated", 'z', nullptr, "records end with NUL, not newline", zero_option},
    {"format", '\0', "FORMAT",
     "write local times as FORMAT: tickdate\n(9/8/2001 21:46:40, the default), iso\n"
     "(2001-09-08T21:46:40-04:00) or iso-local\n(2001-09-08T21:46:40)",
     format_option},
    {"unit", '\0', "UNIT",
     "time values are read and written in UNIT: s (the\ndefault), ms, us or ns", unit_option},
    {"tz", '\0', "RULE", "convert under RULE instead of the TZ of the environment", tz_option},
    {"name", '\0', nullptr, "append the zone name to each local time", name_option},
    {"lenient", '\0', nullptr,
     "read each item as tickdate reads its arguments, passing\nover text after a value and "
     "fields out of range",
     lenient_option},
    {"strict", '\0', nullptr, "read each item in full (the default)", strict_option},
    {"jobs", 'j', "N", "convert with N threads (default: the cores available,\nat most 8)",
     jobs_option},
};

// The name given here goes into usage errors and the version text, but show spells it out in its
// own message, so a change of name has to be made in both places.
constexpr text::Command command{
    "tickdate-lines",
    "[OPTION]... [FILE]...",
    "Convert each line of each FILE as tickdate converts its arguments, one output\n"
    "line for every input line, under the zone rule in TZ. With no FILE, or when\n"
    "FILE is -, read standard input.\n"
    "\n"
    "A line holds a time value, a date (mm/dd/yy or mm/dd/yyyy), or a date and its\n"
    "time (hh:mm:ss) separated by blanks, and converts only when it reads in full:\n"
    "no text after it, each field in its range, hexadecimal digits only after 0x.\n"
    "A line that cannot be converted gives an empty output line and a message on\n"
    "standard error. With -f, --csv or --tsv one field of each record converts and\n"
    "the rest passes through byte for byte.\n",
    own_options,
    25,
    "Exit status is 0 when every line was converted, 1 when a line could not be,\n"
    "and 2 for a usage error, a file that cannot be read, or output that cannot be\n"
    "written. SIGINT, SIGTERM and SIGHUP end the run after the write in progress,\n"
    "so that the output is whole lines.\n"};

// Writing the message and giving the status in one call lets each check end with a single return.
int usage_error(Streams& streams, const std::string& message) {
    say(streams, text::usage_error_text(command.name, message).c_str());
    return status_trouble;
}

// The help or version text on standard output, and the status it ends with.
int show(Streams& streams, const std::string& text) {
    bool failed = false;
    write_sink(streams.out, text.data(), text.size(), failed);
    if (failed) {
        // errno is copied at once, before a later call can overwrite it.
        const int error = errno;
        say(streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        return status_trouble;
    }
    return status_converted;
}

// A decimal number of 1 to 4294967295; false for anything else.
bool read_count(const char* text, std::uint32_t& count) {
    const char* end = text + std::strlen(text);
    const std::from_chars_result read = std::from_chars(text, end, count);
    // The number has to reach the end of the text: "4x" stops early and fails, as do an empty
    // text, "0" and 4294967296, which overflows. `count` may be changed even when the answer is
    // false, as "4x" leaves 4 in it, so callers use it only after true.
    return read.ec == std::errc{} && read.ptr == end && count > 0 && *text != '+';
}

// A field of digits is a number, anything else a name.
int set_field(Streams& streams, Options& options, const char* value) {
    std::uint32_t count = 0;
    // Both forms are cleared first, so a later -f replaces an earlier one: after "-f 2 -f When"
    // only the name is set.
    options.field_name = nullptr;
    options.field = 0;
    // One byte that is not a digit makes the value a name, so "-1" and "2a" are names. An empty
    // value has no such byte and goes on to read_count, which refuses it as a number.
    if (std::string(value).find_first_not_of("0123456789") != std::string::npos) {
        // The pointer is kept, not a copy, so the argument's text has to outlive the options.
        options.field_name = value;
    } else if (read_count(value, count)) {
        options.field = count;
    } else {
        return usage_error(streams, std::string("invalid field number: '") + value + "'");
    }
    return -1;
}

// A name that an option's value may be, and what it stands for.
template <typename Value>
struct Named {
    const char* name;
    Value value;
};

// set_named both searches this table and lists it in its error, in this order, so a name added
// here is accepted and listed with no other change.
constexpr Named<TimeFormat> formats[] = {{"tickdate", TimeFormat::Tickdate},
                                         {"iso", TimeFormat::Iso},
                                         {"iso-local", TimeFormat::IsoLocal}};

constexpr Named<TimeUnit> units[] = {{"s", TimeUnit::Seconds},
                                     {"ms", TimeUnit::Milliseconds},
                                     {"us", TimeUnit::Microseconds},
                                     {"ns", TimeUnit::Nanoseconds}};

// Sets `chosen` to what `value` names in `names`; for a name not there,
// the usage error that lists them all ("give a, b or c").
template <typename Value, std::size_t count>
int set_named(Streams& streams, const char* option, const Named<Value> (&names)[count],
              const std::string& value, Value& chosen) {
    for (const Named<Value>& known : names) {
        // The whole name has to match, letter case included: "ISO" is refused. `chosen` keeps its
        // earlier value when nothing matches.
        if (value == known.name) {
            chosen = known.value;
            return -1;
        }
    }
    std::string listed = names[0].name;
    for (std::size_t at = 1; at < count; ++at) {
        // With the four units, positions 1 and 2 are preceded by a comma and position 3, where at
        // + 1 equals count, by " or ", which gives "s, ms, us or ns".
        listed += at + 1 == count ? " or " : ", ";
        listed += names[at].name;
    }
    return usage_error(
        streams, "invalid " + std::string(option) + ": '" + value + "' (give " + listed + ")");
}

// Sets the option of `argument` from its value; a status of 2 on a bad one.
int set_value(Streams& streams, CommandLine& parsed, const text::Argument& argument) {
    Options& options = parsed.options;
    // A std::string cannot be built from a null pointer, so an argument without a value is read as
    // an empty one here.
    const std::string value = argument.value != nullptr ? argument.value : "";
    std::uint32_t count = 0;
    switch (argument.id) {
        case tz_option:
            parsed.tz = argument.value;
            break;
        case field_option:
            return set_field(streams, options, argument.value);
        case add_option:
            options.add = true;
            options.added_name = argument.value;
            break;
        case format_option:
            return set_named(streams, "format", formats, value, options.format);
        case unit_option:
            return set_named(streams, "unit", units, value, options.unit);
        case delimiter_option:
            // The size is in bytes, so an empty value and a character that takes two bytes in
            // UTF-8 are both refused.
            if (value.size() != 1) {
                return usage_error(streams, "the delimiter must be a single byte: '" + value + "'");
            }
            // The cast keeps a byte above 0x7F positive: 0xE9 gives 233, not -23 where char is
            // signed.
            options.delimiter = static_cast<unsigned char>(value[0]);
            parsed.delimiter = true;
            break;
        // Only jobs_option is left to arrive here. A new option with a value needs a case of its
        // own, or its value would be read as a number of jobs.
        default:
            if (!read_count(argument.value, count)) {
                return usage_error(streams, "invalid number of jobs: '" + value + "'");
            }
            options.jobs = count;
            break;
    }
    return -1;
}

// What one argument asks for: a status when the run ends here, else -1.
int take_argument(Streams& streams, CommandLine& parsed, const text::Argument& argument) {
    switch (argument.id) {
        case text::operand:
            parsed.files.push_back(argument.value);
            return -1;
        case text::bad_option:
            return usage_error(streams, argument.problem);
        case text::help_option:
            // The status show returns ends the reading, so arguments after --help are not acted on
            // and check_options is not run.
            return show(streams, text::help_text(command));
        case text::version_option:
            return show(streams, text::version_text(command.name));
        case strict_option:
            // --strict and --lenient set the same flag, so the last one given holds.
            parsed.options.lenient = false;
            return -1;
        case lenient_option:
            parsed.options.lenient = true;
            return -1;
        case name_option:
            parsed.options.name = true;
            return -1;
        case csv_option:
            parsed.options.csv = true;
            return -1;
        case tsv_option:
            parsed.options.tsv = true;
            return -1;
        case header_option:
        case no_header_option:
            // 1 and 0 record an explicit choice, the last one given winning; a negative value is
            // left to mean that neither option was given, which check_options relies on.
            parsed.header = argument.id == header_option ? 1 : 0;
            return -1;
        case zero_option:
            parsed.options.terminator = '\0';
            return -1;
        default:
            return set_value(streams, parsed, argument);
    }
}

// The options that cannot go together, or that need another; -1 when they
// go, else the status of the usage error. Sets the header that --csv and
// --tsv imply.
int check_options(Streams& streams, CommandLine& parsed) {
    Options& options = parsed.options;
    // This reads "--tsv" even when neither option was given, so it is used only in messages where
    // one of them is known to be set.
    const std::string records = options.csv ? "--csv" : "--tsv";
    if (options.csv && options.tsv) {
        return usage_error(streams, "--csv and --tsv cannot be given together");
    }
    if ((options.csv || options.tsv) && parsed.delimiter) {
        return usage_error(streams, records + " and -d cannot be given together");
    }
    // An explicit choice wins over the implied one: --csv alone gives a header, --csv with
    // --no-header gives none. It has to be settled before the check of field names below, which
    // reads it.
    options.header = parsed.header >= 0 ? parsed.header == 1 : options.csv || options.tsv;
    // A field number of 0 can stand for no field because read_count refuses 0.
    const bool field = options.field != 0 || options.field_name != nullptr;
    // A delimiter without a field would be passed over, and the whole line
    // read as one item.
    if (parsed.delimiter && !field) {
        return usage_error(streams, "a delimiter needs a field: give -f N with -d");
    }
    if ((options.csv || options.tsv) && !field) {
        return usage_error(streams, records + " needs a field: give -f N or -f NAME");
    }
    if (options.add && !field) {
        return usage_error(streams, "--add needs a field: give -f N or -f NAME");
    }
    // A name can only be looked up in a header, so "-f When" alone is refused, and so is "--csv
    // --no-header -f When", while "--csv -f When" goes through.
    if (options.field_name != nullptr && !options.header) {
        return usage_error(streams, "a field name needs a header: give --header, --csv or --tsv");
    }
    // --tsv's tab is the default delimiter, which -d cannot change with it.
    return -1;
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv, Streams& streams) {
    // The loop takes no argument unless the status starts out negative, which has to come from
    // CommandLine's own initial values.
    CommandLine parsed{};
    text::OptionReader reader{argc, argv};
    // The loop fetches the next argument before it tests the status, so after an error one more
    // argument is read but not acted on.
    for (text::Argument argument = text::next_argument(command, reader);
         argument.id != text::arguments_end && parsed.status < 0;
         argument = text::next_argument(command, reader)) {
        parsed.status = take_argument(streams, parsed, argument);
    }
    // Combinations are checked only when the arguments themselves raised nothing, so a run reports
    // one usage error at most.
    if (parsed.status < 0) {
        parsed.status = check_options(streams, parsed);
    }
    // This is done whatever the status, so the list of files is never empty on return.
    if (parsed.files.empty()) {
        parsed.files.push_back("-");
    }
    return parsed;
}

}  // namespace tickdate::lines
