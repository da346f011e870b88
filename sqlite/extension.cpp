// The entry points that SQLite calls when it loads the module, and the
// functions they register on the connection.
//
// The forms that take their rule as an argument are a function of their
// arguments alone, and are registered deterministic, so that indexes,
// generated columns and CHECK constraints may use them. The forms without
// one follow the connection's default, which tickdate_set_rule() changes at
// any time, so an index built under one default would be read under
// another: they are not registered deterministic, and SQLite refuses them
// there.
#include "module.h"

SQLITE_EXTENSION_INIT1

namespace tickdate::sqlite {

namespace {

constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
constexpr int by_default_rule = SQLITE_UTF8 | SQLITE_INNOCUOUS;
// It changes the connection: only a statement of the application's own may
// call it, never a view, a trigger or the schema.
constexpr int changes_connection = SQLITE_UTF8 | SQLITE_DIRECTONLY;

struct Registration {
    const char* name;
    int arguments;
    int flags;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

constexpr Registration registrations[] = {
    {"tickdate_local", 1, by_default_rule, tickdate_local},
    {"tickdate_local", 2, pure, tickdate_local},
    {"tickdate_iso", 1, by_default_rule, tickdate_iso},
    {"tickdate_iso", 2, pure, tickdate_iso},
    {"tickdate_fields", 2, by_default_rule, tickdate_fields},
    {"tickdate_fields", 3, pure, tickdate_fields},
    {"tickdate_value", 1, by_default_rule, tickdate_value_of_text},
    {"tickdate_value", 2, pure, tickdate_value_of_text},
    {"tickdate_value", 3, pure, tickdate_value_of_text},
    {"tickdate_value", 6, by_default_rule, tickdate_value_of_fields},
    {"tickdate_value", 7, pure, tickdate_value_of_fields},
    {"tickdate_value", 8, pure, tickdate_value_of_fields},
    {"tickdate_rule_check", 1, pure, tickdate_rule_check},
    {"tickdate_rule_check", 2, pure, tickdate_rule_check},
    {"tickdate_set_rule", 1, changes_connection, tickdate_set_rule},
};

// Called by SQLite for each function as it goes, when the connection
// closes or the function is registered anew.
void release(void* data) {
    auto* connection = static_cast<ConnectionRule*>(data);
    if (--connection->holders == 0) {
        sqlite3_free(connection);
    }
}

int register_functions(sqlite3* database) {
    auto* connection = static_cast<ConnectionRule*>(sqlite3_malloc(sizeof(ConnectionRule)));
    if (connection == nullptr) {
        return SQLITE_NOMEM;
    }
    tickdate_make_zone(&connection->zone, nullptr);
    // Held here until every function is registered; SQLite releases a
    // function's hold also when its registration fails.
    connection->holders = 1;
    int status = SQLITE_OK;
    for (const Registration& registration : registrations) {
        ++connection->holders;
        status = sqlite3_create_function_v2(database, registration.name, registration.arguments,
                                            registration.flags, connection, registration.function,
                                            nullptr, nullptr, release);
        if (status != SQLITE_OK) {
            break;
        }
    }
    release(connection);
    return status;
}

}  // namespace

}  // namespace tickdate::sqlite

// The entry point named after the module, and SQLite's default one: the
// module's only exports.
#define TICKDATE_SQLITE_ENTRY extern "C" __attribute__((visibility("default"))) int

TICKDATE_SQLITE_ENTRY sqlite3_tickdate_init(sqlite3* database, char** /*error*/,
                                            const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return tickdate::sqlite::register_functions(database);
}

TICKDATE_SQLITE_ENTRY sqlite3_extension_init(sqlite3* database, char** error,
                                             const sqlite3_api_routines* api) {
    return sqlite3_tickdate_init(database, error, api);
}
