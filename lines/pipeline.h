// The threads of a run of tickdate-lines and the order of its output: blocks
// of lines go to threads that last the run, and their results are written
// in the order of the lines, by whichever thread's turn it is.
#ifndef TICKDATE_LINES_PIPELINE_H
#define TICKDATE_LINES_PIPELINE_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "line_filter.h"
#include "records.h"
#include "run_lines.h"

namespace tickdate::lines {

// The reads of a block ask for this much in all; a block of lines as large
// as parallel_threshold is worth handing to a thread. Blocks of 256 KiB
// keep eight threads busy on a file of a few megabytes, and their buffers
// and results within some 16 MiB.
inline constexpr std::size_t read_size = std::size_t{1} << 18;
inline constexpr std::size_t parallel_threshold = std::size_t{1} << 16;
// A read asks for at least this much, or waits until the block is converted.
inline constexpr std::size_t min_read_room = std::size_t{1} << 16;
// The threads read a block of a file themselves when its last line end is
// within this many bytes of its end, as it is unless lines are long.
inline constexpr std::size_t block_tail_size = std::size_t{1} << 13;
// Results collect in blocks of about this size before they are written.
inline constexpr std::size_t output_block_size = std::size_t{1} << 19;
inline constexpr std::size_t message_block_size = std::size_t{1} << 16;

// What a block leaves to the next one. A block of a CSV file may be cut at
// a line end that could lie inside a quoted field, unseen: the next block
// is converted as if it started a record, and checked when its turn to be
// written comes against what the one before really left.
enum class Carried {
    Nothing,     // the next block starts a record
    Record,      // the record that starts at `offset` goes on into the next block
    LongRecord,  // such a record, too long to keep and reported: the next
                 // block starts where `skip` stands in it, which passes over it
};
struct Carry {
    Carried what = Carried::Nothing;
    std::uint64_t offset = 0;  // in the file
    RecordSkip skip = {};      // LongRecord: the record passed over up to `offset`
};

// The range of a file a block was read from, and whether its end is such
// a cut.
struct FileRange {
    int fd = -1;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    bool open_end = false;
};

// Blocks of results and messages, the lines they are converted from, and
// the place of those lines in the run. Each has cache lines of its own, so
// that the counters of two threads never share one.
struct alignas(64) Worker {
    Lines lines;
    Block out;
    Block messages;
    Block shown;  // messages as they are written
    std::unique_ptr<char[]> out_bytes;
    std::unique_ptr<char[]> message_bytes;
    std::unique_ptr<char[]> shown_bytes;
    std::uint64_t sequence;       // of the block of lines
    std::uint64_t number_offset;  // added to the numbers of the messages
    int read_error;               // of the block's range of the file, or 0
    bool writing;                 // this block's turn to write has come
    FileRange range;              // size 0 for a block read by the reading thread
    bool checked;                 // its start, once its turn has come
    bool converted_again;         // from where it really starts, found then
    Carry left;                   // by its end, once converted
};

// A buffer of input and, once it is handed to a thread, the complete lines
// [begin, end) in it, the `sequence`th block of the run. A block of a file
// may come as the range of `range_size` bytes from `range_offset` on,
// ending at a line end, that the thread reads into the buffer itself;
// `open_end` when that line end may lie inside a quoted field.
struct Chunk {
    std::unique_ptr<char[]> bytes;
    char* begin;
    char* end;
    std::uint64_t sequence;
    int range_fd;
    std::uint64_t range_offset;
    std::size_t range_size;
    bool open_end;
};

// What the reading thread and the converting threads share, under `mutex`.
// Blocks of lines go out in their order. A thread takes a worker's blocks,
// then a block of lines, converts them, numbering them from 1, and gives
// the buffer back at once. Its results are written in their turn by
// whichever thread is writing then, the numbers of the messages moved on by
// the lines written before, so that no thread waits for another unless its
// results outgrow their blocks.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable work_ready;   // blocks of lines and free blocks
    std::condition_variable spare_ready;  // buffers
    std::condition_variable progress;     // results written
    std::vector<Chunk*> spare;            // buffers free for reading
    std::deque<Chunk*> waiting;           // blocks of lines not yet taken
    std::vector<Worker*> idle;            // results written, blocks free
    std::vector<Worker*> converted;       // results waiting for their turn
    std::uint64_t handed_out = 0;
    std::uint64_t written = 0;      // blocks whose results are written
    std::uint64_t next_number = 1;  // of the first line not yet written
    std::uint64_t failed_lines = 0;
    Carry carry{};  // by the last block written
    bool closing = false;
};

// A run over the files: its streams, its filter, and the pipeline and
// blocks its threads share.
struct Run {
    Streams& streams;
    Filter filter;
    unsigned jobs = 1;
    Worker own{};  // this thread's blocks
    std::vector<std::unique_ptr<Worker>> workers{};
    std::vector<std::unique_ptr<Chunk>> chunks{};
    // Where a block is converted again from the record that holds its start,
    // by the thread that writes.
    std::unique_ptr<Chunk> again{};
    std::vector<std::thread> threads{};
    Pipeline pipeline{};
    std::atomic<bool> output_failed = false;
    std::atomic<bool> input_failed = false;          // a thread could not read its range
    std::atomic<std::uint64_t> converted_again = 0;  // blocks, in this input
    bool trouble = false;
    bool stopped = false;  // a usage error found in a header ends the run
};

// This thread's blocks, and with more than one job blocks of results for
// twice as many blocks of lines as there are threads, and buffers enough
// for each thread to hold one block of lines while this thread reads the
// next two.
void set_up_run(Run& run, const std::vector<const char*>& files);

// Writes a worker's results, then its messages; false once standard output
// has failed, which ends the run. A block whose range could not be read
// ends its input where it stands, as a failed read does: its failure is
// reported in its turn, and nothing after it is written. One thread writes
// at a time.
bool flush(Run& run, Worker& worker);

// The lines [begin, end) converted and written on this thread, while no
// other thread converts or writes.
bool convert_here(Run& run, char* begin, char* end);

// Hands the complete lines [begin, end) of `chunk` to the worker threads,
// started at the first block.
void hand_out(Run& run, Chunk* chunk, char* begin, char* end);

// Waits until the results of every block handed out have been written.
void drain(Run& run);

// Whether the results of every block handed out have been written.
bool idle(Run& run);

// A spare buffer, once a thread has given one back.
Chunk* spare_chunk(Run& run);

// Gives a buffer back to the spares.
void return_chunk(Run& run, Chunk* chunk);

// Ends the worker threads.
void close_pipeline(Run& run);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_PIPELINE_H
