// tickdate-rule's description of any TZ value in any listed year: its text,
// JSON and warnings are printable ASCII lines whatever bytes the value
// holds, and its changes of the clock lie in the year, in order, each on the
// other side of daylight saving from the value before it. The library's
// check of the value places every finding within the text and offers a
// suggestion of printable ASCII that fits its buffer or is none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "description.h"
#include "fuzz_input.h"
#include "json_writer.h"
#include "text_writer.h"
#include "tickdate/timemodel.h"

namespace {

// What `write` puts on a stream, as a string.
template <typename Write>
std::string written(Write write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    fuzz::require(stream != nullptr, "a memory stream");
    write(stream);
    // open_memstream() is bound to set buffer and size only at a flush or close, so the stream is
    // closed before the string is built; the buffer is then the caller's to free.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

void require_printable_lines(const std::string& text, const char* property) {
    fuzz::require(text.empty() || text.back() == '\n', property);
    for (const char c : text) {
        // Where char is signed, bytes 128-255 are negative and fail the lower bound; where it is
        // unsigned they fail the upper one. Tabs and carriage returns fail too.
        fuzz::require(c == '\n' || (c >= 0x20 && c < 0x7f), property);
    }
}

bool is_daylight(std::int32_t tm_isdst) {
    return tickdate::is_daylight(static_cast<tickdate::DstClass>(tm_isdst));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::int32_t year =
        tickdate::first_convertible_year +
        data[0] % (tickdate::last_convertible_year - tickdate::first_convertible_year + 1);
    const auto tz_value = fuzz::exact_string(data + 1, size - 1);
    const tickdate::RuleDescription description =
        tickdate::describe_rule(tickdate::TzSource::Argument, tz_value.get(), year);

    const std::string json =
        written([&](std::FILE* out) { tickdate::write_description_json(description, out); });
    require_printable_lines(json, "JSON of printable ASCII");
    fuzz::require(json.find('\n') == json.size() - 1, "JSON on one line");
    require_printable_lines(
        written([&](std::FILE* out) { tickdate::write_description_text(description, out); }),
        "text of printable ASCII");
    const std::string warnings =
        written([&](std::FILE* err) { tickdate::write_warnings(description, err); });
    require_printable_lines(warnings, "warnings of printable ASCII");

    const tickdate::Zone zone = tickdate::zone_from_tz(tz_value.get());
    tickdate::TimeValue previous = INT32_MIN;
    for (const tickdate::ClockChange& change : description.changes) {
        fuzz::require(change.value > previous, "changes in order");
        previous = change.value;
        tickdate::BrokenDownTime before;
        tickdate::BrokenDownTime after;
        fuzz::require(tickdate::local_time_of(zone, change.value - 1, before) &&
                          tickdate::local_time_of(zone, change.value, after),
                      "both sides of a change have a reading");
        fuzz::require(is_daylight(before.tm_isdst) != is_daylight(after.tm_isdst),
                      "a change crosses daylight saving");
        fuzz::require(after.tm_year + 1900 == year, "a change in its year");
    }
    const tickdate::TzCheck check = tickdate::check_tz_value(tz_value.get());
    fuzz::require(check.count >= 0 && check.count <= tickdate::max_tz_findings, "findings fit");
    const std::size_t length = std::strlen(tz_value.get());
    for (std::int32_t i = 0; i < check.count; ++i) {
        fuzz::require(check.findings[i].at + check.findings[i].length <= length,
                      "a finding within the text");
    }
    fuzz::require(check.ignored_at + check.ignored_length <= length, "ignored bytes in the text");
    const std::size_t suggested = std::strlen(check.suggestion);
    fuzz::require(suggested == check.suggestion_length ||
                      (suggested == 0 && check.suggestion_length >= tickdate::tz_suggestion_size),
                  "a suggestion whole or none");
    for (std::size_t i = 0; i < suggested; ++i) {
        fuzz::require(check.suggestion[i] >= 0x20 && check.suggestion[i] < 0x7f,
                      "a suggestion of printable ASCII");
    }
    fuzz::require(tickdate::description_status(description) ==
                      (description.ignored.empty() && description.warnings.empty() ? 0 : 1),
                  "the status follows what was ignored and warned");
    return 0;
}
