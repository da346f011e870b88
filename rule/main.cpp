// tickdate-rule: shows how tickdate reads a TZ value, and the changes of the
// clock that the rule gives in one year.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "description.h"
#include "json_writer.h"
#include "options.h"
#include "text_writer.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "words.h"

namespace {

// Kept apart from the 0 and 1 of description_status; it also reports that standard output could
// not be written.
constexpr int status_usage = 2;

constexpr char command_name[] = "tickdate-rule";

// These share one switch in take_argument with the ids of tickdate::text, so they must differ from
// them. year_option has no case of its own there and is handled by the default.
enum OptionId { json_option, year_option };

// Returns the status, so that a caller can report the error and end the run in one statement.
int usage_error(const std::string& message) {
    std::fputs(tickdate::text::usage_error_text(command_name, message).c_str(), stderr);
    return status_usage;
}

// Standard output, written out; false, after saying so, when it could not be.
bool finish_output() {
    // The flush brings out errors of bytes still in the buffer; the error flag keeps those of
    // earlier writes, which a successful flush would not show.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fputs("tickdate-rule: cannot write standard output\n", stderr);
    return false;
}

// YEAR as four digits within the years that convert, or 0.
std::int32_t parse_year(const char* text) {
    std::int32_t year = 0;
    for (int i = 0; i < 4; ++i) {
        // The terminating null is no digit either, so a short text such as "19" ends here at index
        // 2 and is never read past its end.
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        year = year * 10 + (text[i] - '0');
    }
    const bool listed =
        year >= tickdate::first_convertible_year && year <= tickdate::last_convertible_year;
    // text[4] may be read because four bytes other than null came before it. It must end the text:
    // "19990" gives 0 although its first four digits are a year.
    return text[4] == '\0' && listed ? year : 0;
}

// A null pointer means not given: main then takes the value from the environment and the year from
// the clock.
struct Options {
    bool json = false;
    const char* year_text = nullptr;
    const char* operand = nullptr;
};

// Help or version on standard output, and the status the run ends with.
int show(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return finish_output() ? 0 : status_usage;
}

// What one argument asks for: a status when the run ends here, else -1.
int take_argument(const tickdate::text::Command& command, const tickdate::text::Argument& argument,
                  Options& options) {
    switch (argument.id) {
        case tickdate::text::operand:
            // A second operand is an error rather than a replacement for the first.
            if (options.operand != nullptr) {
                return usage_error(std::string("extra operand '") + argument.value + "'");
            }
            options.operand = argument.value;
            return -1;
        case tickdate::text::bad_option:
            return usage_error(argument.problem);
        case tickdate::text::help_option:
            return show(tickdate::text::help_text(command));
        case tickdate::text::version_option:
            return show(tickdate::text::version_text(command_name));
        case json_option:
            options.json = true;
            return -1;
        default:
            // A later --year replaces an earlier one, but each is checked as it is read, so a bad
            // one ends the run even if a good one would follow.
            options.year_text = argument.value;
            if (parse_year(options.year_text) != 0) {
                return -1;
            }
            return usage_error(std::string("invalid year '") + options.year_text +
                               "': give one from " +
                               tickdate::decimal(tickdate::first_convertible_year) + " to " +
                               tickdate::decimal(tickdate::last_convertible_year));
    }
}

// The options and the operand; a status when the run ends here, else -1.
int read_arguments(int argc, char** argv, Options& options) {
    // A named string, because the option table below holds only a pointer into it and is used
    // until the loop ends.
    const std::string year_help = "list the changes of the clock in YEAR, " +
                                  tickdate::decimal(tickdate::first_convertible_year) + " to " +
                                  tickdate::decimal(tickdate::last_convertible_year) +
                                  "\n(default: the current year)";
    const tickdate::text::Option own_options[] = {
        {"json", '\0', nullptr, "print the same facts as one JSON object", json_option},
        {"year", '\0', "YEAR", year_help.c_str(), year_option},
    };
    const tickdate::text::Command command{
        command_name,
        "[OPTION]... [TZ-VALUE]",
        "Show how tickdate reads TZ-VALUE (by default the TZ of the environment): the\n"
        "zone rule its conversions apply, the parts of the value they ignore, and the\n"
        "changes of the clock in one year. Warnings for values written for other\n"
        "programs go to standard error.\n",
        own_options,
        19,
        "Exit status is 0 when the value is read as a rule with nothing ignored, 1 when\n"
        "part of it is ignored, it looks written for another program or a number in it\n"
        "wraps, and 2 for a usage error or when standard output cannot be written.\n"};
    tickdate::text::OptionReader reader{argc, argv};
    for (tickdate::text::Argument argument = tickdate::text::next_argument(command, reader);
         argument.id != tickdate::text::arguments_end;
         argument = tickdate::text::next_argument(command, reader)) {
        // Statuses are 0 or more and -1 means go on, so the first argument that ends the run wins:
        // with "--help" what follows is not looked at.
        if (const int status = take_argument(command, argument, options); status >= 0) {
            return status;
        }
    }
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = read_arguments(argc, argv, options); status >= 0) {
        return status;
    }

    // An operand takes precedence; the environment is searched only without one, and the source is
    // then corrected to match.
    tickdate::TzSource source = tickdate::TzSource::Argument;
    const char* tz_value = options.operand;
    if (tz_value == nullptr) {
        tz_value = tickdate::find_tz_value(tickdate::process_environment());
        source = tz_value == nullptr ? tickdate::TzSource::Unset : tickdate::TzSource::Environment;
    }
    // The year text passed parse_year when it was read, so this second call cannot give 0. The
    // default is the local year of the zone described: at 03:00 UTC on January 1, a zone five
    // hours west still gets the old year. A clock that cannot be read returns -1 and gives the
    // first year.
    const std::int32_t year =
        options.year_text != nullptr
            ? parse_year(options.year_text)
            : tickdate::listed_year_of_clock(tickdate::zone_from_tz(tz_value), std::time(nullptr));

    const tickdate::RuleDescription description = tickdate::describe_rule(source, tz_value, year);
    if (options.json) {
        tickdate::write_description_json(description, stdout);
    } else {
        tickdate::write_description_text(description, stdout);
    }
    // Written in both formats and to standard error, so the JSON on standard output stays one
    // object on one line.
    tickdate::write_warnings(description, stderr);
    // Output is checked before the status is chosen, so a failed write gives 2 whatever the value
    // was.
    return finish_output() ? tickdate::description_status(description) : status_usage;
}
