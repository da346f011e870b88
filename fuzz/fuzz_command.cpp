// The whole command, in process, on an argument list and TZ from the input
// (the first line is TZ's value, empty for none; each further line is an
// argument). Every result line has one of the two result forms, standard
// error is empty exactly when the run succeeds and otherwise ends with the
// usage text, and the status is 0 or 255.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "fuzz_input.h"
#include "tickdate/timemodel.h"

namespace {

// Reads a run of digits as a number; false when there is none.
bool number(const char*& p, const char* end, long long& value, int exact_digits = 0) {
    const char* start = p;
    value = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - start < 12) {
        value = value * 10 + (*p++ - '0');
    }
    const long digits = p - start;
    return digits > 0 && (exact_digits == 0 || digits == exact_digits) &&
           (digits == 1 || *start != '0' || exact_digits != 0);
}

bool literal(const char*& p, const char* end, char c) {
    if (p < end && *p == c) {
        ++p;
        return true;
    }
    return false;
}

// "%ld" of a time value (-1 or more), or "%u/%u/%u %u:%02u:%02u" of a reading.
bool result_line(const char* p, const char* end) {
    long long a = 0;
    long long b = 0;
    long long c = 0;
    long long h = 0;
    long long m = 0;
    long long s = 0;
    if (literal(p, end, '-')) {
        return number(p, end, a) && a == 1 && p == end;
    }
    if (!number(p, end, a)) {
        return false;
    }
    if (p == end) {
        return a <= 2147483647;
    }
    return literal(p, end, '/') && number(p, end, b) && literal(p, end, '/') && number(p, end, c) &&
           literal(p, end, ' ') && number(p, end, h) && literal(p, end, ':') &&
           number(p, end, m, 2) && literal(p, end, ':') && number(p, end, s, 2) && p == end &&
           a >= 1 && a <= 12 && b >= 1 && b <= 31 && c >= 1969 && c <= 2038 && h <= 23 && m <= 59 &&
           s <= 59;
}

bool ends_with(const std::string& text, const char* tail) {
    const std::size_t length = std::strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

struct Captured {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
};

// Closes the stream and gives what was written to it.
std::string take(Captured& captured) {
    std::fclose(captured.stream);
    std::string text(captured.data, captured.size);
    std::free(captured.data);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = fuzz::lines(data, size);
    std::string tz_entry = std::string("TZ=") + lines[0].get();
    char* environment[2] = {tz_entry.size() > 3 ? tz_entry.data() : nullptr, nullptr};
    std::vector<const char*> argv = {"tickdate"};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        argv.push_back(lines[i].get());
    }
    argv.push_back(nullptr);

    char** saved_environment = environ;
    environ = environment;
    // The driver reads TZ itself, over the built-in rule.
    fuzz::use_zone_rule(nullptr);
    Captured out;
    Captured err;
    const int status = tickdate::run_tickdate(static_cast<int>(argv.size() - 1), argv.data(),
                                              out.stream, err.stream);
    environ = saved_environment;
    const std::string out_text = take(out);
    const std::string err_text = take(err);

    fuzz::require(status == 0 || status == 255, "status 0 or 255");
    fuzz::require((status == 0) == err_text.empty(), "standard error empty exactly on success");
    fuzz::require(status == 0 || ends_with(err_text, "\nUsage: tickdate [-h] [DateTime...]\n") ||
                      ends_with(err_text, "All rights reserved.\n"),
                  "a failed run ends with the usage text");
    std::size_t count = 0;
    for (std::size_t start = 0; start < out_text.size(); ++count) {
        const std::size_t end = out_text.find('\n', start);
        fuzz::require(end != std::string::npos, "every result line ends with a line end");
        fuzz::require(result_line(out_text.data() + start, out_text.data() + end),
                      "result line of one of the two forms");
        start = end + 1;
    }
    fuzz::require(count + 2 <= argv.size(), "at most one line per argument");
    return 0;
}
