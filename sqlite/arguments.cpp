// The arguments that the functions share: the rule, read once for a
// statement, and the numbers, each read strictly, so that no argument that
// tickdate cannot read as given ever becomes a plausible date.
#include <cmath>
#include <cstring>

#include "description.h"
#include "module.h"
#include "words.h"

namespace tickdate::sqlite {

namespace {

// The first thing that keeps tickdate from applying the text as written, in
// the words of tickdate-rule.
std::string rule_problem(const char* text) {
    const RuleDescription description =
        describe_rule(TzSource::Argument, text, first_convertible_year);
    if (description.warnings.empty()) {
        return description.ignored.front();
    }
    const ForeignWarning& warning = description.warnings.front();
    if (warning.suggestion.empty()) {
        return warning.message;
    }
    return warning.message + " (probably meant: " + warning.suggestion + ")";
}

const char* type_words(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        default:
            return "a blob";
    }
}

}  // namespace

void fail(sqlite3_context* context, const char* function, const std::string& message) {
    const std::string text = std::string(function) + ": " + message;
    sqlite3_result_error(context, text.c_str(), static_cast<int>(text.size()));
}

std::string quoted_text(const char* text) { return quoted(text); }

bool rule_text_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                        const char*& text) {
    const int type = sqlite3_value_type(argument);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return false;
    }
    if (type != SQLITE_TEXT) {
        fail(context, function, std::string("the rule is ") + type_words(type) + ", not text");
        return false;
    }
    text = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    if (text == nullptr) {
        sqlite3_result_error_nomem(context);
        return false;
    }
    if (std::strlen(text) != static_cast<std::size_t>(sqlite3_value_bytes(argument))) {
        fail(context, function, "the rule holds a zero byte");
        return false;
    }
    if (text[0] == '\0') {
        fail(context, function, "the rule is empty");
        return false;
    }
    tickdate_tz_report report;
    if (tickdate_check_tz_value(text, &report) != 0 || report.ignored_length != 0) {
        fail(context, function, "rule " + quoted(text) + ": " + rule_problem(text));
        return false;
    }
    return true;
}

const tickdate_zone* rule_argument(sqlite3_context* context, int argc, sqlite3_value** argv,
                                   int index, const char* function) {
    if (index >= argc) {
        return &static_cast<const ConnectionRule*>(sqlite3_user_data(context))->zone;
    }
    if (const void* kept = sqlite3_get_auxdata(context, index); kept != nullptr) {
        return static_cast<const tickdate_zone*>(kept);
    }
    const char* text = nullptr;
    if (!rule_text_argument(context, argv[index], function, text)) {
        return nullptr;
    }
    // SQLite keeps the zone for the next rows while the argument stays the
    // same, and frees it at once when it cannot; either way it is read
    // back from where SQLite holds it.
    void* zone = sqlite3_malloc(static_cast<int>(sizeof(tickdate_zone)));
    if (zone == nullptr) {
        sqlite3_result_error_nomem(context);
        return nullptr;
    }
    tickdate_zone_from_tz(static_cast<tickdate_zone*>(zone), text);
    sqlite3_set_auxdata(context, index, zone, sqlite3_free);
    zone = sqlite3_get_auxdata(context, index);
    if (zone == nullptr) {
        sqlite3_result_error_nomem(context);
    }
    return static_cast<const tickdate_zone*>(zone);
}

bool time_value_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                         std::int32_t& value) {
    const int type = sqlite3_value_type(argument);
    double number = 0;
    if (type == SQLITE_INTEGER) {
        number = static_cast<double>(sqlite3_value_int64(argument));
    } else if (type == SQLITE_FLOAT) {
        number = std::floor(sqlite3_value_double(argument));
    } else if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return false;
    } else {
        fail(context, function,
             std::string("the time value is ") + type_words(type) + ", not a number");
        return false;
    }
    // Every integer of 64 bits outside the range stays outside it as a
    // double, and NaN compares false.
    if (!(number >= 0 && number <= INT32_MAX)) {
        const unsigned char* text = sqlite3_value_text(argument);
        fail(context, function,
             (text == nullptr ? std::string("the value") : reinterpret_cast<const char*>(text)) +
                 " lies outside the time values 0 to 2147483647");
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

bool integer_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                      const char* what, std::int32_t& value) {
    const int type = sqlite3_value_type(argument);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return false;
    }
    const sqlite3_int64 number = sqlite3_value_int64(argument);
    if (type != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX) {
        fail(context, function,
             std::string("the ") + what + " is " +
                 (type == SQLITE_INTEGER ? "outside 32 bits" : type_words(type)) +
                 ", not an integer of 32 bits");
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

}  // namespace tickdate::sqlite
