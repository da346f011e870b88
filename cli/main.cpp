// tickdate: converts each argument between a Unix time value and a local
// date and time under the zone rule in TZ.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format.h"
#include "scan.h"
#include "tickdate/timemodel.h"

using namespace tickdate;

namespace {

constexpr int usage_status = 255;

constexpr char usage_line[] = "\nUsage: tickdate [-h] [DateTime...]\n";
constexpr char help_text[] =
    "\n  -h\t    This message\n\n"
    "  DateTime  Date formatted mm/dd/yy\n"
    "\t    Date and time formatted mm/yy/yy hh:mm:ss\n"
    "\t    Unix time value may be decimal or hex number\n"
    "\t    Years may be formatted yy or yyyy\n"
    "\t    Hex values may have optional leading 0x\n\n";
constexpr char notice[] =
    "Copyright (c) 2026 the tickdate developers\n"
    "All rights reserved.\n";

// Standard output is fully buffered in 4096 bytes unless it is a terminal.
char output_buffer[4096];
char error_buffer[4096];

// Writes what standard output still holds. False, after saying so on
// standard error, when any of the output could not be written.
bool flush_output() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    std::fputs("Can not write standard output\n", stderr);
    return false;
}

// Writes the message, if any, and the usage text to standard error, then
// ends the run. Pending results follow the message, not precede it.
[[noreturn, gnu::format(printf, 1, 2)]] void usage(const char* format, ...) {
    if (format != nullptr) {
        std::fputc('\n', stderr);
        va_list values;
        va_start(values, format);
        std::vfprintf(stderr, format, values);
        va_end(values);
        std::fputc('\n', stderr);
    }
    std::fputs(usage_line, stderr);
    if (format == nullptr) {
        std::fputs(help_text, stderr);
        std::fputs(notice, stderr);
    }
    flush_output();
    std::exit(usage_status);
}

char fold_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void put_line(const char* line, std::size_t length) { std::fwrite(line, 1, length, stdout); }

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, output_buffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);
    std::setvbuf(stderr, error_buffer, _IOLBF, sizeof error_buffer);

    if (argc == 1) {
        usage(nullptr);
    }
    load_zone_rule();

    BrokenDownTime date{};
    char line[result_line_size];
    for (int position = 1; position < argc; ++position) {
        const char* text = argv[position];
        if (text[0] == '-' || text[0] == '/') {
            const char option = fold_case(text[1]);
            if (option == '?' || option == 'h') {
                usage(nullptr);
            }
            usage("Switch %s unknown", text);
        }

        if (scan_date(text, date) == 3) {
            // The clock fields a time argument leaves out are zero, as is
            // the whole clock of a date without one.
            date.tm_hour = 0;
            date.tm_min = 0;
            date.tm_sec = 0;
            if (position + 1 < argc && std::strchr(argv[position + 1], ':') != nullptr) {
                ++position;
                scan_time(argv[position], date);
            }
            // Two-digit years pivot at 80: 80-99 are 1980-1999, 0-79 2000-2079.
            if (date.tm_year < 80) {
                date.tm_year += 100;
            } else if (date.tm_year >= 1900) {
                date.tm_year -= 1900;
            }
            if (date.tm_mon > 0) {
                --date.tm_mon;
            }
            date.tm_isdst = daylight_flag;
            put_line(line, format_time_value(line, time_of_local(date)));
            continue;
        }

        const int base = choose_base(text);
        scan_error = 0;
        const auto value = static_cast<TimeValue>(scan_number(text, base));
        if (scan_error != 0) {
            usage("Can not convert %s (errno=%d)", text, scan_error);
        }
        const BrokenDownTime* local = local_time_of(value);
        if (local == nullptr) {
            usage("Can not convert %s (%ld)", text, static_cast<long>(value));
        }
        put_line(line, format_local_time(line, *local));
    }

    return flush_output() ? 0 : usage_status;
}
