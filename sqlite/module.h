// What the files of the SQLite module share: the connection's default rule,
// the reading of the arguments that every function takes, and the
// functions that the entry point registers.
#ifndef TICKDATE_SQLITE_MODULE_H
#define TICKDATE_SQLITE_MODULE_H

#include <sqlite3ext.h>

#include <cstdint>
#include <string>

#include "tickdate/timemodel_c.h"

// The table of SQLite's functions that the loading connection hands over.
SQLITE_EXTENSION_INIT3

namespace tickdate::sqlite {

// The rule of the forms without a rule argument: the built-in rule until
// tickdate_set_rule() changes it for the connection. Every function of one
// connection holds it as its user data, and the last one to go frees it.
struct ConnectionRule {
    tickdate_zone zone;
    int holders;
};

// Each reader below sets the function's result (NULL for a NULL argument,
// or an error that names `function`) and returns null or false when the
// call ends there.

// The zone of the rule argument argv[index], read once for a statement in
// which the argument stays the same, or the connection's rule when the
// call has no argument at `index`. A rule that tickdate would not apply as
// written (another program's syntax, an ignored part, a number that wraps)
// is an error.
const tickdate_zone* rule_argument(sqlite3_context* context, int argc, sqlite3_value** argv,
                                   int index, const char* function);

// The rule text, when it is one that tickdate applies as written; the
// error's message otherwise.
bool rule_text_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                        const char*& text);

// A time value: an integer from 0 to 2147483647, or a real number rounded
// down to its second.
bool time_value_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                         std::int32_t& value);

// An integer argument that fits in 32 bits.
bool integer_argument(sqlite3_context* context, sqlite3_value* argument, const char* function,
                      const char* what, std::int32_t& value);

// `function`: `message`, as the statement's error.
void fail(sqlite3_context* context, const char* function, const std::string& message);

// `text` quoted for a message.
std::string quoted_text(const char* text);

void tickdate_local(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_iso(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_fields(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_value_of_text(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_value_of_fields(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_rule_check(sqlite3_context* context, int argc, sqlite3_value** argv);
void tickdate_set_rule(sqlite3_context* context, int argc, sqlite3_value** argv);

}  // namespace tickdate::sqlite

#endif  // TICKDATE_SQLITE_MODULE_H
