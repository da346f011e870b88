// A message is stored as the number of its line, the eight bytes of a
// std::uint64_t, followed by its text from ": " (": cannot convert", or a
// note about the whole record) to its LF;
// show_messages() puts "tickdate-lines: FILE:" and the number, by then
// counted from the input's first line, in front of the text. A block of
// lines thus never needs to know how many lines came before it.
#include "messages.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "iso.h"

namespace tickdate::lines {

namespace {

const char* reason_text(Reason reason) {
    // In the order of Reason.
    static constexpr const char* texts[] = {
        "",
        "more than 32 bits",
        "no local time",
        R"(a word begins with "-" or "/")",
        "more words than one item",
        "a NUL byte",
        "text after the value",
        "month out of range",
        "day out of range",
        "hour out of range",
        "minute out of range",
        "second out of range",
        R"(hexadecimal digits without "0x")",
        "no such field",
        "not a number",
        "a part of the date or time is missing",
        "offset out of range",
        "a fraction finer than a nanosecond",
        "",  // worded with its offset
    };
    static_assert(std::size(texts) == static_cast<std::size_t>(Reason::OffsetNotInForce) + 1);
    return texts[static_cast<std::size_t>(reason)];
}

char* put(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

char* put(char* out, const char* text) { return put(out, text, std::strlen(text)); }

char* put_number(char* out, std::uint64_t value) { return std::to_chars(out, out + 24, value).ptr; }

// The first max_shown_length bytes of `text`, with quotes, backslashes and
// control bytes escaped, and "..." when there is more.
char* put_shown(char* out, const char* text, std::size_t length) {
    const std::size_t shown = length < max_shown_length ? length : max_shown_length;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if (c == '\t') {
            out = put(out, "\\t", 2);
        } else if (c < 0x20 || c == 0x7F) {
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (c >> 6));
            *out++ = static_cast<char>('0' + ((c >> 3) & 7));
            *out++ = static_cast<char>('0' + (c & 7));
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    if (shown < length) {
        out = put(out, "...", 3);
    }
    return out;
}

char* put_line_number(char* out, std::uint64_t number) {
    std::memcpy(out, &number, sizeof number);
    return out + sizeof number;
}

const char* take_line_number(const char* stored, std::uint64_t& number) {
    std::memcpy(&number, stored, sizeof number);
    return stored + sizeof number;
}

// The stored message of "tickdate-lines: FILE:LINE: cannot convert "TEXT": "
// and its reason, given as a text.
void store_text(const char* text, std::size_t length, std::uint64_t number, const char* reason,
                Block& messages) {
    char* out = put_line_number(messages.bytes + messages.used, number);
    out = put(out, ": cannot convert \"");
    out = put_shown(out, text, length);
    out = put(out, "\": ");
    out = put(out, reason);
    *out++ = '\n';
    messages.used = static_cast<std::size_t>(out - messages.bytes);
}

// A reason that names a number: `before`, the number, then `after`.
void store_numbered(const char* text, std::size_t length, std::uint64_t number, const char* before,
                    std::uint64_t counted, const char* after, Block& messages) {
    char reason[64];
    char* end = put(reason, before);
    end = put_number(end, counted);
    end = put(end, after);
    *end = '\0';
    store_text(text, length, number, reason, messages);
}

}  // namespace

void store_message(const char* text, std::size_t length, std::uint64_t number, Reason reason,
                   Block& messages, std::int32_t offset) {
    if (reason == Reason::OffsetNotInForce) {
        char worded[offset_message_size + 1];
        worded[format_offset_not_in_force(worded, offset)] = '\0';
        store_text(text, length, number, worded, messages);
        return;
    }
    store_text(text, length, number, reason_text(reason), messages);
}

void store_missing_field(const char* text, std::size_t length, std::uint64_t number,
                         std::uint32_t field, Block& messages) {
    store_numbered(text, length, number, "no field ", field, "", messages);
}

void store_long_line(const char* text, std::size_t length, std::uint64_t number, Block& messages) {
    store_numbered(text, length, number, "longer than ", max_line_length, " bytes", messages);
}

void store_note(std::uint64_t number, const char* note, Block& messages) {
    char* out = put_line_number(messages.bytes + messages.used, number);
    out = put(out, ": ");
    out = put(out, note);
    *out++ = '\n';
    messages.used = static_cast<std::size_t>(out - messages.bytes);
}

std::size_t message_room(const Filter& filter) {
    return std::strlen(filter.file_name) + 4 * max_shown_length + 160;
}

void show_messages(const Filter& filter, std::uint64_t offset, const char*& stored,
                   const char* stored_end, Block& shown) {
    const std::size_t room = message_room(filter);
    while (stored < stored_end && shown.capacity - shown.used >= room) {
        std::uint64_t number = 0;
        const char* const text = take_line_number(stored, number);
        const char* const end = static_cast<const char*>(std::memchr(
                                    text, '\n', static_cast<std::size_t>(stored_end - text))) +
                                1;
        char* out = shown.bytes + shown.used;
        out = put(out, "tickdate-lines: ");
        out = put(out, filter.file_name);
        *out++ = ':';
        out = put_number(out, offset + number);
        out = put(out, text, static_cast<std::size_t>(end - text));
        shown.used = static_cast<std::size_t>(out - shown.bytes);
        stored = end;
    }
}

}  // namespace tickdate::lines
