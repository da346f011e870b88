// The checks of the C interface's arguments. Every bound is checked in
// integers: a pointer past the caller's array would itself be undefined.
#include "tickdate/c_arguments.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tickdate {

namespace {

// The bytes of one array of a batch call.
struct Span {
    std::uintptr_t first;
    std::size_t bytes;
};

// The bytes of `array`; false when it is null and not empty, misaligned,
// or would pass the end of the address space (or its size in bytes that of
// a size_t).
bool span_of(const ArrayArgument& array, Span& span) {
    const auto first = reinterpret_cast<std::uintptr_t>(array.first);
    const std::size_t count = array.count;
    if ((array.first == nullptr && count != 0) || first % array.alignment != 0 ||
        count > std::numeric_limits<std::size_t>::max() / array.size ||
        count > (std::numeric_limits<std::uintptr_t>::max() - first) / array.size) {
        return false;
    }
    span = {first, count * array.size};
    return true;
}

bool overlap(const Span& a, const Span& b) {
    return a.bytes != 0 && b.bytes != 0 && a.first < b.first + b.bytes &&
           b.first < a.first + a.bytes;
}

Span zone_span(const tickdate_zone* zone) {
    return {reinterpret_cast<std::uintptr_t>(zone), sizeof *zone};
}

// The most arrays that a batch call takes.
constexpr std::size_t most_arrays = 3;

// The bytes from the first element of a column of `count` elements of
// `width` bytes, `stride` apart, to the end of its last; false when they
// would pass the end of the address space, or a column's elements overlap
// one another.
bool column_span(const void* column, std::size_t count, std::size_t stride, std::size_t width,
                 Span& span) {
    const auto first = reinterpret_cast<std::uintptr_t>(column);
    if (count == 0) {
        span = {first, 0};
        return true;
    }
    if ((count > 1 && stride < width) ||
        (count - 1) >
            (std::numeric_limits<std::size_t>::max() - width) / (stride == 0 ? 1 : stride)) {
        return false;
    }
    const std::size_t bytes = (count - 1) * stride + width;
    if (bytes > std::numeric_limits<std::uintptr_t>::max() - first) {
        return false;
    }
    span = {first, bytes};
    return true;
}

// Whether two columns of one stride share a byte: where their spans meet,
// whether an element of one starts within `width` bytes after an element
// of the other.
bool columns_overlap(const Span& a, std::size_t a_width, const Span& b, std::size_t b_width,
                     std::size_t stride) {
    if (!overlap(a, b)) {
        return false;
    }
    const bool a_first = a.first <= b.first;
    const std::size_t apart =
        (a_first ? b.first - a.first : a.first - b.first) % (stride == 0 ? 1 : stride);
    const std::size_t lower_width = a_first ? a_width : b_width;
    const std::size_t upper_width = a_first ? b_width : a_width;
    return stride == 0 || apart < lower_width || stride - apart < upper_width;
}

// One column of a batch of fields: where the caller's record names it, the
// bytes of its type, and where the loop's record of the columns takes it.
struct FieldColumn {
    void* column;
    std::size_t width;
    unsigned char** placed;
};
constexpr std::size_t field_column_count = 12;

std::array<FieldColumn, field_column_count> field_columns(const tickdate_field_columns& columns,
                                                          FieldColumns& placed) {
    return {{
        {columns.year, sizeof(std::int16_t), &placed.year},
        {columns.month, 1, &placed.month},
        {columns.day, 1, &placed.day},
        {columns.hour, 1, &placed.hour},
        {columns.minute, 1, &placed.minute},
        {columns.second, 1, &placed.second},
        {columns.microsecond, sizeof(std::int32_t), &placed.microsecond},
        {columns.nanosecond, sizeof(std::int16_t), &placed.nanosecond},
        {columns.dayofweek, 1, &placed.dayofweek},
        {columns.dayofyear, sizeof(std::int16_t), &placed.dayofyear},
        {columns.is_dst, 1, &placed.is_dst},
        {columns.utc_offset, sizeof(std::int32_t), &placed.utc_offset},
    }};
}

// Whether any two of the columns share a byte: those of one record array
// meet everywhere.
bool any_columns_overlap(const Span* spans, const std::size_t* widths, std::size_t count,
                         std::size_t stride) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            if (columns_overlap(spans[i], widths[i], spans[j], widths[j], stride)) {
                return true;
            }
        }
    }
    return false;
}

// Whether a batch of fields may run, with its columns as the loop writes
// them into `placed`.
bool columns_accepted(const tickdate_zone* zone, const std::int64_t* values, std::size_t count,
                      const tickdate_field_columns& columns, FieldColumns& placed) {
    const std::array<FieldColumn, field_column_count> all = field_columns(columns, placed);
    Span inputs[3];
    if (!usable(zone) || !span_of(array_argument(values, count), inputs[0]) ||
        !span_of(array_argument(&columns, 1), inputs[1])) {
        return false;
    }
    inputs[2] = zone_span(zone);
    Span spans[field_column_count];
    std::size_t widths[field_column_count];
    std::size_t written = 0;
    for (const FieldColumn& column : all) {
        if (column.column == nullptr) {
            continue;
        }
        Span& span = spans[written];
        if (!column_span(column.column, count, columns.stride, column.width, span) ||
            overlap(span, inputs[0]) || overlap(span, inputs[1]) || overlap(span, inputs[2])) {
            return false;
        }
        widths[written++] = column.width;
    }
    if (any_columns_overlap(spans, widths, written, columns.stride)) {
        return false;
    }
    placed.stride = columns.stride;
    for (const FieldColumn& column : all) {
        *column.placed = static_cast<unsigned char*>(column.column);
    }
    return true;
}

}  // namespace

bool batch_accepted(const tickdate_zone* zone, const ArrayArgument* arrays, std::size_t count,
                    std::size_t outputs) noexcept {
    Span spans[most_arrays];
    if (!usable(zone) || count > most_arrays) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!span_of(arrays[i], spans[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < outputs; ++i) {
        if (overlap(spans[i], zone_span(zone))) {
            return false;
        }
        for (std::size_t j = 0; j < count; ++j) {
            if (i != j && overlap(spans[i], spans[j])) {
                return false;
            }
        }
    }
    return true;
}

bool units_batch_accepted(const tickdate_zone* zone, const std::int64_t* values, std::size_t count,
                          std::int64_t units_per_second, const tickdate_field_columns* columns,
                          FieldColumns& placed) noexcept {
    return is_batch_unit(units_per_second) && columns != nullptr &&
           columns_accepted(zone, values, count, *columns, placed);
}

}  // namespace tickdate
