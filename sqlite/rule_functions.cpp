// tickdate_rule_check(), what tickdate makes of a rule as tickdate-rule
// --json tells it, and tickdate_set_rule(), the connection's default rule.
#include <cstring>

#include "description.h"
#include "json_writer.h"
#include "module.h"

namespace tickdate::sqlite {

// Unlike tickdate_set_rule(), this does not go through rule_text_argument(), so a rule with
// ignored parts or warnings, or an empty one, still gets a description instead of an error.
void tickdate_rule_check(sqlite3_context* context, int argc, sqlite3_value** argv) {
    static constexpr char function[] = "tickdate_rule_check";
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The description reads the text up to its first zero byte, so a length that differs from
    // SQLite's byte count would mean that only a prefix is described.
    if (type != SQLITE_TEXT || text == nullptr ||
        std::strlen(text) != static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))) {
        fail(context, function, "the rule is not text without zero bytes");
        return;
    }
    std::int32_t year = first_convertible_year;
    // With one argument the year stays at the first convertible one. A NULL year ends the call as
    // NULL, which integer_argument() has already set.
    if (argc > 1 && !integer_argument(context, argv[1], function, "year", year)) {
        return;
    }
    if (year < first_convertible_year || year > last_convertible_year) {
        fail(context, function,
             "the year " + std::to_string(year) + " lies outside " +
                 std::to_string(first_convertible_year) + " to " +
                 std::to_string(last_convertible_year));
        return;
    }
    const std::string json = description_json(describe_rule(TzSource::Argument, text, year));
    sqlite3_result_text(context, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
}

void tickdate_set_rule(sqlite3_context* context, int /*argc*/, sqlite3_value** argv) {
    // The same object is the user data of the functions registered with it, so writing its zone in
    // place changes what rule_argument() gives later calls that have no rule argument.
    auto* connection = static_cast<ConnectionRule*>(sqlite3_user_data(context));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        tickdate_make_zone(&connection->zone, nullptr);
        sqlite3_result_null(context);
        return;
    }
    const char* text = nullptr;
    // The text is checked before the zone is touched, so a refused rule leaves the earlier default
    // in force.
    if (!rule_text_argument(context, argv[0], "tickdate_set_rule", text)) {
        return;
    }
    tickdate_zone_from_tz(&connection->zone, text);
    sqlite3_result_text(context, text, -1, SQLITE_TRANSIENT);
}

}  // namespace tickdate::sqlite
