// The checks of the C interface's arguments: which of the caller's
// pointers may be read or written in place, and which batches may run.
#ifndef TICKDATE_C_ARGUMENTS_H
#define TICKDATE_C_ARGUMENTS_H

#include <cstddef>
#include <cstdint>

#include "tickdate/batch_arrays.h"
#include "tickdate/timemodel_c.h"

namespace tickdate {

// Whether the caller's pointer may be read or written as a T: not null, and
// aligned for T, as the header asks of every pointer. A misaligned one is
// refused as a null one is: the records are read and written in place.
template <typename T>
[[nodiscard]] bool usable(const T* pointer) noexcept {
    return pointer != nullptr && reinterpret_cast<std::uintptr_t>(pointer) % alignof(T) == 0;
}

// One array of a batch call: `count` elements of `size` bytes, each aligned
// to `alignment`, from `first`.
struct ArrayArgument {
    const void* first;
    std::size_t count;
    std::size_t size;
    std::size_t alignment;
};
template <typename T>
[[nodiscard]] ArrayArgument array_argument(const T* first, std::size_t count) noexcept {
    return {first, count, sizeof(T), alignof(T)};
}

// Whether a batch may run: a usable zone, and arrays[0..count) that exist
// (none null and not empty, misaligned, or past the end of the address
// space) and of which no output (the first `outputs`) overlaps the zone or
// any other array.
[[nodiscard]] bool batch_accepted(const tickdate_zone* zone, const ArrayArgument* arrays,
                                  std::size_t count, std::size_t outputs) noexcept;
template <std::size_t n>
[[nodiscard]] bool batch_accepted(const tickdate_zone* zone, const ArrayArgument (&arrays)[n],
                                  std::size_t outputs) noexcept {
    return batch_accepted(zone, arrays, n, outputs);
}

// Whether a batch of one output array and one input array of `count`
// elements each may run.
template <typename Out, typename In>
[[nodiscard]] bool one_to_one_accepted(const tickdate_zone* zone, const Out* out, const In* in,
                                       std::size_t count) noexcept {
    const ArrayArgument arrays[] = {array_argument(out, count), array_argument(in, count)};
    return batch_accepted(zone, arrays, 1);
}

// Whether a batch of `count` values at `values` may run, with its output
// `out` and its second output `also`, which may be null, of `count`
// elements each.
template <typename Value, typename Out, typename Also>
[[nodiscard]] bool values_batch_accepted(const tickdate_zone* zone, const Value* values,
                                         std::size_t count, const Out* out,
                                         const Also* also) noexcept {
    const ArrayArgument arrays[] = {
        array_argument(out, count),
        array_argument(also, also == nullptr ? 0 : count),
        array_argument(values, count),
    };
    return batch_accepted(zone, arrays, 2);
}

// Whether a batch of `count` counts of a unit at `values` may run: a unit
// that is_batch_unit() reads, and `out`, its one output of `count`
// elements; or, for the fields, the columns of `columns`, which go into
// `placed` as the loop writes them.
template <typename Out>
[[nodiscard]] bool units_batch_accepted(const tickdate_zone* zone, const std::int64_t* values,
                                        std::size_t count, std::int64_t units_per_second,
                                        const Out* out) noexcept {
    return is_batch_unit(units_per_second) && one_to_one_accepted(zone, out, values, count);
}
[[nodiscard]] bool units_batch_accepted(const tickdate_zone* zone, const std::int64_t* values,
                                        std::size_t count, std::int64_t units_per_second,
                                        const tickdate_field_columns* columns,
                                        FieldColumns& placed) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_C_ARGUMENTS_H
