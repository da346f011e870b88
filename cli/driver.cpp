#include "driver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "format.h"
#include "platform.h"
#include "scan.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_internal.h"

namespace tickdate {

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

struct Streams {
    std::FILE* out;
    std::FILE* err;
};

// Writes what the output stream still holds; false, after saying so on the
// error stream, when any of the output could not be written.
bool flush_output(Streams streams) {
    if (std::fflush(streams.out) == 0 && std::ferror(streams.out) == 0) {
        return true;
    }
    std::fputs("Can not write standard output\n", streams.err);
    end_error_text(streams.err);
    return false;
}

// Writes the message, if any, and the usage text, then the results still
// buffered, and gives the status that ends the run.
[[gnu::format(printf, 2, 3)]] int usage(Streams streams, const char* format, ...) {
    if (format != nullptr) {
        std::fputc('\n', streams.err);
        va_list values;
        va_start(values, format);
        std::vfprintf(streams.err, format, values);
        va_end(values);
        std::fputc('\n', streams.err);
    }
    std::fputs(usage_line, streams.err);
    if (format == nullptr) {
        std::fputs(help_text, streams.err);
        std::fputs(notice, streams.err);
    }
    end_error_text(streams.err);
    flush_output(streams);
    return usage_status;
}

void put_line(const char* line, std::size_t length, std::FILE* out) {
    write_result_line(line, length, out);
}

char fold_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_date_argument(const char* text, BrokenDownTime& date) {
    // A date has two "/" at least; the quick test spares numbers the scan,
    // whose stored fields a number argument would ignore anyway.
    const char* slash = std::strchr(text, '/');
    return slash != nullptr && std::strchr(slash + 1, '/') != nullptr && scan_date(text, date) == 3;
}

std::size_t convert_date_argument(BrokenDownTime& date, const char* time_text, char* line) {
    // The clock fields a time argument leaves out are zero, as is the whole
    // clock of a date without one.
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    if (time_text != nullptr) {
        scan_time(time_text, date);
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
    date.tm_isdst = daylight_flag();
    return format_time_value(line, time_of_local(date));
}

NumberConversion convert_number_argument(const char* text, char* line) {
    const int base = choose_base(text);
    scan_error = 0;
    const auto value = static_cast<TimeValue>(scan_number(text, base));
    if (scan_error != 0) {
        return {NumberOutcome::OutOfRange, value, 0};
    }
    const BrokenDownTime* local = local_time_of(value);
    if (local == nullptr) {
        return {NumberOutcome::NoLocalTime, value, 0};
    }
    return {NumberOutcome::Converted, value, format_local_time(line, *local)};
}

int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    const Streams streams{out, err};
    if (argc == 1) {
        return usage(streams, nullptr);
    }
    load_zone_rule();

    BrokenDownTime date{};
    char line[result_line_size];
    for (int position = 1; position < argc; ++position) {
        const char* text = argv[position];
        if (text[0] == '-' || text[0] == '/') {
            const char option = fold_case(text[1]);
            if (option == '?' || option == 'h') {
                return usage(streams, nullptr);
            }
            return usage(streams, "Switch %s unknown", text);
        }

        if (is_date_argument(text, date)) {
            // Any next argument holding ":" is this date's time.
            const char* time_text = nullptr;
            if (position + 1 < argc && std::strchr(argv[position + 1], ':') != nullptr) {
                ++position;
                time_text = argv[position];
            }
            put_line(line, convert_date_argument(date, time_text, line), out);
            continue;
        }

        const NumberConversion number = convert_number_argument(text, line);
        switch (number.outcome) {
            case NumberOutcome::OutOfRange:
                return usage(streams, "Can not convert %s (errno=%d)", text, scan_error);
            case NumberOutcome::NoLocalTime:
                return usage(streams, "Can not convert %s (%ld)", text,
                             static_cast<long>(number.value));
            case NumberOutcome::Converted:
                put_line(line, number.length, out);
                break;
        }
    }

    return flush_output(streams) ? 0 : usage_status;
}

}  // namespace tickdate
