#include "output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lines_io.h"

namespace tickdate::lines {

void write_sink(Sink& sink, const char* bytes, std::size_t size, bool& failed) {
    if (size == 0) {
        return;
    }
    if (sink.fd < 0) {
        sink.bytes += size;
        sink.line_ends += static_cast<std::uint64_t>(std::count(bytes, bytes + size, '\n'));
        return;
    }
    if (!write_output(sink.fd, bytes, size)) {
        failed = true;
    }
    // Every write holds whole lines, and only one thread writes at a time:
    // a run asked to end ends here, its output whole lines.
    if (const int signal_number = stop_signal(); signal_number != 0) {
        end_by_signal(signal_number);
    }
}

void say(Streams& streams, const char* text) {
    bool ignored = false;
    write_sink(streams.err, text, std::strlen(text), ignored);
}

void say(Streams& streams, const char* first, const char* second, const char* third,
         const char* fourth, const char* fifth) {
    for (const char* text : {first, second, third, fourth, fifth}) {
        say(streams, text);
    }
}

}  // namespace tickdate::lines
