// Helpers that show a BrokenDownTime the way the command prints it, so that
// test tables can state readings as text.
#ifndef TICKDATE_TESTS_READING_H
#define TICKDATE_TESTS_READING_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tickdate/timemodel.h"

inline std::string reading_of(const tickdate::BrokenDownTime& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// All nine fields, so that one comparison covers the whole record.
inline std::array<std::int32_t, 9> fields_of(const tickdate::BrokenDownTime& t) {
    return {t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
            t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
}

// A record holding a wall-clock reading, the way the command fills it.
inline tickdate::BrokenDownTime reading(int month, int day, int year, int hour, int minute,
                                        int second, int hint = 1) {
    tickdate::BrokenDownTime t{};
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = hint;
    return t;
}

#endif  // TICKDATE_TESTS_READING_H
