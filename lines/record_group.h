// Records whose field holds a plain decimal value, quoted or not, read a
// group at a time as value_group.h reads lines: their ends, their fields
// and their values found first, then all the values converted, then the
// records written, so that the loads from the tables overlap.
#ifndef TICKDATE_LINES_RECORD_GROUP_H
#define TICKDATE_LINES_RECORD_GROUP_H

#include <cstddef>
#include <cstdint>

#include "line_filter.h"
#include "records.h"
#include "tickdate/timemodel.h"
#include "value_group.h"

namespace tickdate::lines {

struct RecordGroup {
    std::size_t
        lengths[group_size];        // of each record, its terminator and a CR before it not counted
    std::size_t nexts[group_size];  // from each record's start to the next one's
    std::size_t field_starts[group_size];  // of the field, from the record's start
    std::size_t field_ends[group_size];
    std::size_t value_starts[group_size];  // within the field's quotes, if any
    std::size_t value_ends[group_size];
    std::uint64_t lines[group_size];  // that each record holds
    std::uint32_t values[group_size];
    BrokenDownTime local[group_size];
    bool converted[group_size];
    std::size_t count;
};

// The records from `cursor` on, up to group_size of them, whose field
// `index` (from 0) is a plain decimal value, read by `syntax`, and whose
// results take no more than `room` bytes of output.
void gather_records(const char* cursor, const char* end, const RecordSyntax& syntax,
                    std::size_t index, std::size_t room, RecordGroup& group);

// The local times of the group's values.
void convert_record_values(const Filter& filter, RecordGroup& group);

// Record `k` of the group, at `record`, written with its local time in
// place of its field or after it (--add), and its terminator.
void write_grouped_record(const Filter& filter, const RecordSyntax& syntax,
                          const RecordGroup& group, std::size_t k, const char* record, Block& out);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_RECORD_GROUP_H
