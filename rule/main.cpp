// tickdate-rule: shows how tickdate reads a TZ value, and the changes of the
// clock that the rule gives in one year.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "description.h"
#include "json_writer.h"
#include "text_writer.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "words.h"

namespace {

constexpr int status_usage = 2;

std::string help_text() {
    return "Usage: tickdate-rule [OPTION]... [TZ-VALUE]\n"
           "Show how tickdate reads TZ-VALUE (by default the TZ of the environment): the\n"
           "zone rule its conversions apply, the parts of the value they ignore, and the\n"
           "changes of the clock in one year. Warnings for values written for other\n"
           "programs go to standard error.\n"
           "\n"
           "      --json       print the same facts as one JSON object\n"
           "      --year=YEAR  list the changes of the clock in YEAR, " +
           tickdate::decimal(tickdate::first_convertible_year) + " to " +
           tickdate::decimal(tickdate::last_convertible_year) +
           "\n"
           "                     (default: the current year)\n"
           "  -h, --help       display this help and exit\n"
           "      --version    output version information and exit\n"
           "\n"
           "Exit status is 0 when the value is read as a rule with nothing ignored, 1 when\n"
           "part of it is ignored, it looks written for another program or a number in it\n"
           "wraps, and 2 for a usage error or when standard output cannot be written.\n";
}

constexpr char version_text[] = "tickdate-rule " TICKDATE_VERSION_STRING
                                "\n"
                                "Copyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";

[[gnu::format(printf, 1, 2)]] int usage_error(const char* format, ...) {
    std::fputs("tickdate-rule: ", stderr);
    va_list values;
    va_start(values, format);
    std::vfprintf(stderr, format, values);
    va_end(values);
    std::fputs("\nTry 'tickdate-rule --help' for more information.\n", stderr);
    return status_usage;
}

// Standard output, written out; false, after saying so, when it could not be.
bool finish_output() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fputs("tickdate-rule: cannot write standard output\n", stderr);
    return false;
}

// A long option given as "--name" or an unambiguous beginning of it; the
// long options begin with different letters, so one letter will do.
bool is_long_option(const char* argument, const char* name) {
    if (argument[0] != '-' || argument[1] != '-') {
        return false;
    }
    const std::size_t length = std::strcspn(argument + 2, "=");
    return length > 0 && std::strncmp(argument + 2, name, length) == 0;
}

// YEAR as four digits within the years that convert, or 0.
std::int32_t parse_year(const char* text) {
    std::int32_t year = 0;
    for (int i = 0; i < 4; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        year = year * 10 + (text[i] - '0');
    }
    const bool listed =
        year >= tickdate::first_convertible_year && year <= tickdate::last_convertible_year;
    return text[4] == '\0' && listed ? year : 0;
}

struct Options {
    bool json = false;
    const char* year_text = nullptr;
    const char* operand = nullptr;
};

// "--year=YEAR" or "--year YEAR"; a status when the run ends here, else -1.
int read_year_option(int argc, char** argv, int& position, Options& options) {
    const char* equals = std::strchr(argv[position], '=');
    if (equals != nullptr) {
        options.year_text = equals + 1;
    } else if (position + 1 < argc) {
        options.year_text = argv[++position];
    } else {
        return usage_error("option '%s' requires an argument", "--year");
    }
    if (parse_year(options.year_text) == 0) {
        return usage_error("invalid year '%s': give one from %d to %d", options.year_text,
                           tickdate::first_convertible_year, tickdate::last_convertible_year);
    }
    return -1;
}

// "-h", "--help", "--version" and "--json", which take no argument; a status
// when the run ends here, else -1.
int read_flag_option(const char* argument, Options& options) {
    if (std::strchr(argument, '=') != nullptr) {
        return usage_error("option '%.*s' doesn't allow an argument",
                           static_cast<int>(std::strcspn(argument, "=")), argument);
    }
    if (is_long_option(argument, "json")) {
        options.json = true;
        return -1;
    }
    if (is_long_option(argument, "version")) {
        std::fputs(version_text, stdout);
    } else {
        std::fputs(help_text().c_str(), stdout);
    }
    return finish_output() ? 0 : status_usage;
}

// The options and the operand; a status when the run ends here, else -1.
int read_arguments(int argc, char** argv, Options& options) {
    bool options_end = false;
    for (int position = 1; position < argc; ++position) {
        const char* argument = argv[position];
        int status = -1;
        if (options_end || argument[0] != '-' || argument[1] == '\0') {
            if (options.operand != nullptr) {
                return usage_error("extra operand '%s'", argument);
            }
            options.operand = argument;
        } else if (std::strcmp(argument, "--") == 0) {
            options_end = true;
        } else if (is_long_option(argument, "year")) {
            status = read_year_option(argc, argv, position, options);
        } else if (std::strcmp(argument, "-h") == 0 || is_long_option(argument, "help") ||
                   is_long_option(argument, "version") || is_long_option(argument, "json")) {
            status = read_flag_option(argument, options);
        } else if (argument[1] == '-') {
            return usage_error("unrecognized option '%s'", argument);
        } else {
            return usage_error("invalid option -- '%c'", argument[1]);
        }
        if (status >= 0) {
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

    tickdate::TzSource source = tickdate::TzSource::Argument;
    const char* tz_value = options.operand;
    if (tz_value == nullptr) {
        tz_value = tickdate::find_tz_value(tickdate::process_environment());
        source = tz_value == nullptr ? tickdate::TzSource::Unset : tickdate::TzSource::Environment;
    }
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
    tickdate::write_warnings(description, stderr);
    return finish_output() ? tickdate::description_status(description) : status_usage;
}
