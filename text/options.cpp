/*
 * Walks a command's arguments one item per call and builds its help, version and usage error
 * texts. next_argument() hands out an option with its value, an operand, a problem or the end. The
 * reader keeps the position, the rest of a bundle of short options and whether "--" was passed, so
 * the same one must serve the whole walk. The command's own options and the shared ones are
 * searched and listed as one set, its own first.
 */
#include "options.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "tickdate/timemodel.h"

namespace tickdate::text {

namespace {

// A null value name means that the option takes no value, and '\0' that it has no short letter.
constexpr Option shared_options[] = {
    {"help", 'h', nullptr, "display this help and exit", help_option},
    {"version", '\0', nullptr, "output version information and exit", version_option},
};

// The command's own options, then those every command has.
std::array<std::span<const Option>, 2> tables(const Command& command) {
    return {command.options, std::span<const Option>(shared_options)};
}

Argument bad(std::string problem) { return {bad_option, nullptr, std::move(problem)}; }

// The option whose long name is `name`, or else the only one it begins.
const Option* find_long(const Command& command, std::string_view name, bool& ambiguous) {
    const Option* found = nullptr;
    for (const std::span<const Option> table : tables(command)) {
        for (const Option& option : table) {
            if (option.long_name == nullptr ||
                std::string_view(option.long_name).substr(0, name.size()) != name) {
                continue;
            }
            // An exact name wins at once, even if shorter matches made the search ambiguous
            // before. `ambiguous` may then stay true, so callers look at it only when the result
            // is null.
            if (std::strlen(option.long_name) == name.size()) {
                return &option;
            }
            // The search goes on after a second match, since an exact name may still follow.
            ambiguous = ambiguous || found != nullptr;
            found = &option;
        }
    }
    return ambiguous ? nullptr : found;
}

const Option* find_short(const Command& command, char letter) {
    for (const std::span<const Option> table : tables(command)) {
        for (const Option& option : table) {
            // The first match wins, so a command's own 'h' would hide the shared one.
            if (option.short_name == letter) {
                return &option;
            }
        }
    }
    return nullptr;
}

// "--name", "--name=VALUE" or "--name VALUE", at argv[at].
Argument read_long(const Command& command, OptionReader& reader) {
    const char* const argument = reader.argv[reader.at++];
    const char* const name = argument + 2;
    const char* const equals = std::strchr(name, '=');
    const std::size_t length =
        equals == nullptr ? std::strlen(name) : static_cast<std::size_t>(equals - name);
    bool ambiguous = false;
    // An empty name, as in "--=x", begins every long name, so it is refused without a search.
    const Option* const option =
        length == 0 ? nullptr : find_long(command, std::string_view(name, length), ambiguous);
    if (option == nullptr) {
        return bad(ambiguous ? std::string("option '") + argument + "' is ambiguous"
                             : std::string("unrecognized option '") + argument + "'");
    }
    const std::string shown = std::string("option '--") + option->long_name + "'";
    if (option->value_name == nullptr) {
        if (equals != nullptr) {
            return bad(shown + " doesn't allow an argument");
        }
        return {option->id, nullptr, {}};
    }
    // "--name=" gives an empty value, not null, which stays distinct from no value at all.
    if (equals != nullptr) {
        return {option->id, equals + 1, {}};
    }
    // An optional value counts only after "="; the next word is left for the next call.
    if (option->value_optional) {
        return {option->id, nullptr, {}};
    }
    if (reader.at == reader.argc) {
        return bad(shown + " requires an argument");
    }
    // The next word becomes the value whatever it looks like, even with a leading "-".
    return {option->id, reader.argv[reader.at++], {}};
}

// The next short option of a bundle; a value is the rest of the word or
// the next argument.
Argument read_short(const Command& command, OptionReader& reader) {
    const char letter = *reader.bundle++;
    const char shown[] = {letter, '\'', '\0'};
    const Option* const option = find_short(command, letter);
    // Cleared with its last letter, the bundle is either null or at a letter. find_short() is
    // therefore never asked for '\0', which would match an option without a letter.
    if (*reader.bundle == '\0') {
        reader.bundle = nullptr;
    }
    if (option == nullptr) {
        // An unknown letter drops the rest of its word, so one bad word gives one error.
        reader.bundle = nullptr;
        return bad(std::string("invalid option -- '") + shown);
    }
    // Letters after an option with an optional value are read as further options, not as its
    // value.
    if (option->value_name == nullptr || option->value_optional) {
        return {option->id, nullptr, {}};
    }
    const char* value = reader.bundle;
    reader.bundle = nullptr;
    if (value == nullptr) {
        if (reader.at == reader.argc) {
            return bad(std::string("option requires an argument -- '") + shown);
        }
        value = reader.argv[reader.at++];
    }
    return {option->id, value, {}};
}

// "  -f, --field=N" and the help of the option from `column` on, each line
// after the first two spaces further in.
void add_option_help(std::string& text, const Option& option, std::size_t column) {
    const std::size_t start = text.size();
    text += option.short_name != '\0' ? std::string("  -") + option.short_name + ", " : "      ";
    text += std::string("--") + option.long_name;
    if (option.value_name != nullptr) {
        text += option.value_optional ? std::string("[=") + option.value_name + "]"
                                      : std::string("=") + option.value_name;
    }
    // A name that reaches the column keeps two spaces before its help.
    const std::size_t used = text.size() - start;
    // With column 20, a name part of 18 bytes gets 2 spaces; one of 19 also gets 2 and pushes its
    // help one place right.
    text.append(used + 2 <= column ? column - used : 2, ' ');
    for (const char* line = option.help; *line != '\0';) {
        const char* const end = std::strchr(line, '\n');
        const std::size_t length =
            end == nullptr ? std::strlen(line) : static_cast<std::size_t>(end - line);
        text.append(line, length);
        text += '\n';
        line += length;
        if (*line == '\n') {
            ++line;
            text.append(column + 2, ' ');
        }
    }
}

}  // namespace

Argument next_argument(const Command& command, OptionReader& reader) {
    if (reader.bundle != nullptr) {
        // A started bundle goes first, because `at` has already moved past its word.
        return read_short(command, reader);
    }
    if (reader.at >= reader.argc) {
        return {arguments_end, nullptr, {}};
    }
    const char* const argument = reader.argv[reader.at];
    // A lone "-" is an operand, as is every word after "--".
    if (reader.options_done || argument[0] != '-' || argument[1] == '\0') {
        ++reader.at;
        return {operand, argument, {}};
    }
    // This test must precede the one for long options, which would take "--" as an empty name. The
    // call below goes one level deep at most, since `options_done` is now set.
    if (std::strcmp(argument, "--") == 0) {
        ++reader.at;
        reader.options_done = true;
        return next_argument(command, reader);
    }
    if (argument[1] == '-') {
        return read_long(command, reader);
    }
    reader.bundle = argument + 1;
    // Moves on before read_short(), which takes a separate value from argv[at].
    ++reader.at;
    return read_short(command, reader);
}

std::string help_text(const Command& command) {
    std::string text = std::string("Usage: ") + command.name + " " + command.usage + "\n" +
                       command.description + "\n";
    for (const std::span<const Option> table : tables(command)) {
        for (const Option& option : table) {
            add_option_help(text, option, command.column);
        }
    }
    return text + "\n" + command.closing;
}

std::string version_text(const char* command_name) {
    // The version macro must be a string literal, as it is joined to its neighbours at compile
    // time.
    return std::string(command_name) + " " TICKDATE_VERSION_STRING "\n" + copyright_notice;
}

std::string usage_error_text(const char* command_name, const std::string& message) {
    return std::string(command_name) + ": " + message + "\nTry '" + command_name +
           " --help' for more information.\n";
}

}  // namespace tickdate::text
