#include "run_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "line_filter.h"
#include "lines_io.h"
#include "output.h"
#include "pipeline.h"
#include "reading.h"
#include "tickdate/batch.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "warnings.h"

namespace tickdate::lines {

namespace {

// Reads and converts one input to its end; false once standard output has
// failed.
bool convert_input(Run& run, Source source, const char* name) {
    // The threads are idle between inputs: the name and the numbers change.
    drain(run);
    run.filter.file_name = name;
    run.pipeline.next_number = 1;
    Reading reading = start_reading(run, source, name);
    bool written = true;
    while (written && !reading.at_end && !run.input_failed.load()) {
        written = convert_next_block(run, reading);
    }
    written = finish_reading(run, reading, written);
    return written && !run.output_failed.load();
}

// Converts each file in turn, a file that cannot be opened reported and
// passed over; false once standard output has failed.
bool convert_files(Run& run, const std::vector<const char*>& files) {
    for (const char* name : files) {
        if (run.stopped) {
            break;
        }
        if (std::strcmp(name, "-") == 0) {
            if (!convert_input(run, run.streams.input, name)) {
                return false;
            }
            continue;
        }
        const int fd = open_input(name);
        if (fd < 0) {
            const int error = errno;
            drain(run);
            say(run.streams, "tickdate-lines: ", name, ": ", error_text(error), "\n");
            run.trouble = true;
            continue;
        }
        const bool converted = convert_input(run, {fd, nullptr, 0, 0}, name);
        close_input(fd);
        if (!converted) {
            return false;
        }
    }
    return true;
}

// One line on standard error when the rule's text looks written for another
// program, whose syntax tickdate reads differently: the run goes on under
// the rule as read, as tickdate would, but not in silence. The first mark
// found is named with what was probably meant; tickdate-rule shows them all.
void warn_of_foreign_rule(Streams& streams, const char* tz, const char* source) {
    const TzCheck check = check_tz_value(tz);
    if (check.count == 0) {
        return;
    }
    const std::vector<ForeignWarning> warnings = foreign_warnings(tz, check);
    std::string line =
        std::string("tickdate-lines: warning: ") + source + ": " + warnings.front().message;
    if (!warnings.front().suggestion.empty()) {
        line += " (probably meant: " + warnings.front().suggestion + ")";
    }
    if (warnings.size() > 1) {
        line += "; tickdate-rule shows " + std::to_string(warnings.size() - 1) + " more";
    }
    line += "\n";
    say(streams, line.c_str());
}

}  // namespace

int run_lines(int argc, const char* const* argv, Streams& streams) {
    CommandLine parsed = read_command_line(argc, argv, streams);
    if (parsed.status >= 0) {
        return parsed.status;
    }
    // The rule of the run, read once before the first line.
    const char* const tz = parsed.tz != nullptr ? parsed.tz : find_tz_value(process_environment());
    if (tz != nullptr) {
        warn_of_foreign_rule(streams, tz, parsed.tz != nullptr ? "--tz" : "TZ");
    }
    const Zone zone = zone_from_tz(tz);
    const unsigned jobs =
        std::min(parsed.options.jobs != 0 ? parsed.options.jobs : available_cores(), max_jobs);
    // The tables serve every thread, which only read them.
    const auto value_tables = std::make_unique<BatchTables>();
    const auto reading_tables = std::make_unique<BatchTables>();
    fill_batch_tables(zone, false, PieceTable::threshold, *value_tables);
    fill_batch_tables(zone, true, PieceTable::threshold, *reading_tables);
    Run run{.streams = streams,
            .filter = {.zone = &zone,
                       .value_tables = value_tables.get(),
                       .reading_tables = reading_tables.get(),
                       .options = parsed.options,
                       .file_name = parsed.files.front()},
            .jobs = jobs};
    set_up_run(run, parsed.files);
    const bool written = convert_files(run, parsed.files);
    close_pipeline(run);
    if (!written || run.trouble) {
        return status_trouble;
    }
    return run.pipeline.failed_lines > 0 ? status_bad_lines : status_converted;
}

}  // namespace tickdate::lines
