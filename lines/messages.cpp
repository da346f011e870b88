#include "messages.h"

#include <charconv>
#include <cstring>

namespace tickdate::lines {

namespace {

char* put(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

char* put(char* out, const char* text) { return put(out, text, std::strlen(text)); }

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

}  // namespace

char* put_number(char* out, std::uint64_t value) { return std::to_chars(out, out + 24, value).ptr; }

void put_message(const char* text, std::size_t length, std::uint64_t number, const char* reason,
                 Block& messages) {
    char* out = put_line_number(messages.bytes + messages.used, number);
    out = put(out, ": cannot convert \"");
    out = put_shown(out, text, length);
    out = put(out, "\": ");
    out = put(out, reason);
    *out++ = '\n';
    messages.used = static_cast<std::size_t>(out - messages.bytes);
}

void put_note(std::uint64_t number, const char* text, Block& messages) {
    char* out = put_line_number(messages.bytes + messages.used, number);
    out = put(out, ": ");
    out = put(out, text);
    *out++ = '\n';
    messages.used = static_cast<std::size_t>(out - messages.bytes);
}

}  // namespace tickdate::lines
