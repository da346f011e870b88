/*
 * Converts blocks of lines on several threads and writes their results in input order. hand_out
 * numbers a block and queues it; a thread in work takes it with a free Worker, converts it, gives
 * the buffer back and passes the results to write_in_turn, which writes whatever is next in
 * sequence. Once threads run, the queues and counters of Pipeline change under its mutex, while
 * the writing itself happens outside it. set_up_run comes first, a drain or a true idle before
 * convert_here, and close_pipeline last.
 */
#include "pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "block_starts.h"
#include "lines_io.h"
#include "output.h"
#include "reading.h"
#include "record_filter.h"

namespace tickdate::lines {

namespace {

// Converts the worker's lines to their end; results that outgrow its
// blocks are written as they fill, once the block's turn has come and its
// start has been checked.
void convert_to_end(Run& run, Worker& worker) {
    Pipeline& pipeline = run.pipeline;
    while (true) {
        convert_block(run.filter, worker.lines, worker.out, worker.messages);
        // Results still in the blocks are left there for write_in_turn.
        if (worker.lines.cursor == worker.lines.end || worker.lines.unfinished) {
            return;
        }
        // The turn is waited for once. `writing` then stays set until write_in_turn is done with
        // the block, so later passes flush directly.
        if (!worker.writing) {
            {
                std::unique_lock<std::mutex> lock(pipeline.mutex);
                // This wait ends because blocks are taken in sequence: every earlier one is
                // already with a thread or among the converted results, and needs nothing from
                // this thread.
                while (pipeline.written != worker.sequence) {
                    pipeline.progress.wait(lock);
                }
                worker.writing = true;
                worker.number_offset = pipeline.next_number - 1;
            }
            if (check_block_start(run, worker)) {
                return;
            }
        }
        // flush returns true when only the input has failed, hence the second test. Moving the
        // cursor to the end drops the remaining lines, and the next pass returns.
        if (!flush(run, worker) || run.input_failed.load()) {
            worker.lines.cursor = worker.lines.end;
        }
    }
}

// The converted results of the next block to write, or null.
Worker* next_to_write(Pipeline& pipeline) {
    for (std::size_t k = 0; k < pipeline.converted.size(); ++k) {
        Worker* const worker = pipeline.converted[k];
        if (worker->sequence == pipeline.written) {
            // The last entry fills the gap. Order in this list does not matter, since the search
            // goes by sequence.
            pipeline.converted[k] = pipeline.converted.back();
            pipeline.converted.pop_back();
            return worker;
        }
    }
    return nullptr;
}

// Puts converted results among those waiting for their turn, and writes
// those whose turn has come, in order. A block's turn comes only once the
// block before it is written, and it is taken from the waiting ones under
// the lock, so one thread writes at a time: another finds none whose turn
// it is.
void write_in_turn(Run& run, Worker& converted) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    pipeline.converted.push_back(&converted);
    // If blocks 1 and 2 are done before block 0, their threads find nothing to write and leave;
    // the thread that brings block 0 writes all three. Results added during a write are seen by
    // the next search, which is made under the same lock.
    while (Worker* const worker = next_to_write(pipeline)) {
        if (!worker->writing) {
            worker->number_offset = pipeline.next_number - 1;
        }
        // Other threads can take work and add results during the write. None can start writing,
        // because `written` does not move until the lock is held again.
        lock.unlock();
        check_block_start(run, *worker);
        flush(run, *worker);
        lock.lock();
        pipeline.next_number += worker->lines.number - 1;
        pipeline.failed_lines += worker->lines.failed;
        // Has to be in place before `written` moves on, as the next block's start is checked
        // against it.
        pipeline.carry = worker->left;
        worker->writing = false;
        ++pipeline.written;
        pipeline.idle.push_back(worker);
        pipeline.work_ready.notify_one();
    }
    // Wakes all, because drain and convert_to_end wait here for different things. Once per call is
    // enough: a block waiting in convert_to_end is not in the converted list, so the loop above
    // stops when its turn comes.
    pipeline.progress.notify_all();
}

// Free blocks and a block of lines for a worker thread; false once the run
// closes.
bool take_work(Pipeline& pipeline, Worker*& worker, Chunk*& chunk) {
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    // A worker and a block are taken together or not at all. A thread that held a block while
    // waiting for a free worker could hold up the very block whose writing would free one.
    while (pipeline.idle.empty() || (pipeline.waiting.empty() && !pipeline.closing)) {
        pipeline.work_ready.wait(lock);
    }
    // Reached with nothing waiting only when closing, so blocks already queued are still
    // converted.
    if (pipeline.waiting.empty()) {
        return false;
    }
    worker = pipeline.idle.back();
    pipeline.idle.pop_back();
    chunk = pipeline.waiting.front();
    pipeline.waiting.pop_front();
    worker->sequence = chunk->sequence;
    return true;
}

// A worker thread: blocks of lines as they come, until the run closes.
void work(Run* run) {
    Pipeline& pipeline = run->pipeline;
    Worker* worker = nullptr;
    Chunk* chunk = nullptr;
    while (take_work(pipeline, worker, chunk)) {
        // Copied because the chunk goes back to the spares before the results are written, and may
        // be refilled by then.
        worker->range = {chunk->range_fd, chunk->range_offset, chunk->range_size, chunk->open_end};
        worker->checked = false;
        worker->converted_again = false;
        chunk->open_end = false;
        if (chunk->range_size > 0) {
            read_range(*chunk, *worker, run->filter.options.terminator);
        }
        worker->lines = {chunk->begin, chunk->end, 1, 0, worker->range.open_end};
        convert_to_end(*run, *worker);
        // A block converted again did not start where this chunk does, so what it leaves is not
        // worked out from the chunk.
        if (!worker->converted_again) {
            worker->left = left_by(*worker, *chunk);
        }
        // After left_by, which still needs the chunk, and before the writing, so that reading can
        // go on meanwhile.
        return_chunk(*run, chunk);
        write_in_turn(*run, *worker);
    }
}

// A worker's blocks: the results of a block of lines are rarely more than
// twice as long as their lines; what does not fit waits for the block's
// turn to write.
void set_up_worker(Worker& worker, const Filter& filter, std::size_t longest_name) {
    // Both terms of the first max are 524288 bytes now; the second follows read_size if that is
    // raised. The room added on top lies beyond the nominal block size.
    const std::size_t out_capacity = std::max(output_block_size, 2 * read_size) +
                                     std::max(output_room(filter), record_output_room(filter));
    const std::size_t message_capacity = message_block_size + message_room(filter) + longest_name;
    // Messages are shown in pieces, each of at least one message.
    const std::size_t shown_capacity = message_block_size + message_room(filter) + longest_name;
    // new char[] leaves the bytes unset, where make_unique would clear them all.
    worker.out_bytes = std::unique_ptr<char[]>(new char[out_capacity]);
    worker.message_bytes = std::unique_ptr<char[]>(new char[message_capacity]);
    worker.shown_bytes = std::unique_ptr<char[]>(new char[shown_capacity]);
    worker.out = {worker.out_bytes.get(), 0, out_capacity};
    worker.messages = {worker.message_bytes.get(), 0, message_capacity};
    worker.shown = {worker.shown_bytes.get(), 0, shown_capacity};
}

}  // namespace

void set_up_run(Run& run, const std::vector<const char*>& files) {
    std::size_t longest_name = 1;
    for (const char* name : files) {
        longest_name = std::max(longest_name, std::strlen(name));
    }
    set_up_worker(run.own, run.filter, longest_name);
    // One job needs no threads: `own` does the work in convert_here. With 8 jobs there are 16
    // workers and 10 chunks.
    const std::size_t threads = run.jobs > 1 ? run.jobs : 0;
    for (std::size_t k = 0; k < 2 * threads; ++k) {
        // Held by pointer, so that the addresses stored in `idle` stay valid as the vector grows.
        run.workers.push_back(std::make_unique<Worker>());
        set_up_worker(*run.workers.back(), run.filter, longest_name);
        run.pipeline.idle.push_back(run.workers.back().get());
    }
    for (std::size_t k = 0; k < threads + 2; ++k) {
        run.chunks.push_back(std::make_unique<Chunk>());
        Chunk& chunk = *run.chunks.back();
        chunk.bytes = std::unique_ptr<char[]>(new char[read_size + max_line_length + 2]);
        run.pipeline.spare.push_back(&chunk);
    }
    if (threads > 0) {
        run.again = std::make_unique<Chunk>();
        run.again->bytes = std::unique_ptr<char[]>(new char[read_size + max_line_length + 2]);
    }
}

bool flush(Run& run, Worker& worker) {
    if (worker.read_error != 0 && !run.output_failed.load()) {
        say(run.streams, "tickdate-lines: ", run.filter.file_name, ": ",
            error_text(worker.read_error), "\n");
        run.input_failed.store(true);
    }
    // Cleared because the worker is used again, and the error would be reported twice.
    worker.read_error = 0;
    // Results are dropped, but the blocks are emptied all the same, so that conversion can go on
    // and the sequence still advances.
    if (run.output_failed.load() || run.input_failed.load()) {
        worker.out.used = 0;
        worker.messages.used = 0;
        return !run.output_failed.load();
    }
    bool failed = false;
    write_sink(run.streams.out, worker.out.bytes, worker.out.used, failed);
    worker.out.used = 0;
    if (failed) {
        const int error = errno;
        say(run.streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        run.output_failed.store(true);
        return false;
    }
    const char* stored = worker.messages.bytes;
    const char* const stored_end = stored + worker.messages.used;
    // Each pass has to take at least one message, or the loop would not end; `shown` is sized for
    // that in set_up_worker.
    while (stored < stored_end) {
        show_messages(run.filter, worker.number_offset, stored, stored_end, worker.shown);
        bool ignored = false;
        write_sink(run.streams.err, worker.shown.bytes, worker.shown.used, ignored);
        worker.shown.used = 0;
    }
    worker.messages.used = 0;
    return true;
}

bool convert_here(Run& run, char* begin, char* end) {
    Pipeline& pipeline = run.pipeline;
    Worker& own = run.own;
    // Numbered from next_number at once, unlike a block for a thread. It is read without the lock,
    // which holds only while no block is outstanding.
    own.lines = {begin, end, pipeline.next_number, 0};
    bool written = true;
    while (written) {
        convert_block(run.filter, own.lines, own.out, own.messages);
        written = flush(run, own);
        if (own.lines.cursor == own.lines.end) {
            break;
        }
    }
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    // Assigned, not added, because these numbers already count from the start of the run.
    pipeline.next_number = own.lines.number;
    pipeline.failed_lines += own.lines.failed;
    return written;
}

void hand_out(Run& run, Chunk* chunk, char* begin, char* end) {
    // Input that is never handed out starts no threads.
    if (run.threads.empty()) {
        for (unsigned k = 0; k < run.jobs; ++k) {
            run.threads.emplace_back(work, &run);
        }
    }
    Pipeline& pipeline = run.pipeline;
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    chunk->begin = begin;
    chunk->end = end;
    // Sequences start at 0 as `written` does, so the two are equal exactly when all earlier blocks
    // are written.
    chunk->sequence = pipeline.handed_out++;
    pipeline.waiting.push_back(chunk);
    pipeline.work_ready.notify_one();
}

void drain(Run& run) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    while (pipeline.written != pipeline.handed_out) {
        pipeline.progress.wait(lock);
    }
}

// A true answer lasts until the next hand_out, the one place here that raises handed_out.
bool idle(Run& run) {
    std::lock_guard<std::mutex> lock(run.pipeline.mutex);
    return run.pipeline.written == run.pipeline.handed_out;
}

Chunk* spare_chunk(Run& run) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    // This wait bounds the input held in memory: with every buffer in use, reading stops until a
    // thread returns one.
    while (pipeline.spare.empty()) {
        pipeline.spare_ready.wait(lock);
    }
    Chunk* chunk = pipeline.spare.back();
    pipeline.spare.pop_back();
    return chunk;
}

// Takes the mutex itself, so a caller must not hold it.
void return_chunk(Run& run, Chunk* chunk) {
    std::lock_guard<std::mutex> lock(run.pipeline.mutex);
    run.pipeline.spare.push_back(chunk);
    run.pipeline.spare_ready.notify_one();
}

void close_pipeline(Run& run) {
    {
        std::lock_guard<std::mutex> lock(run.pipeline.mutex);
        run.pipeline.closing = true;
        run.pipeline.work_ready.notify_all();
    }
    // Joined with the lock released, since the threads need it to finish. Destroying a std::thread
    // that was not joined would terminate the program, so this must run before the Run goes away.
    for (std::thread& thread : run.threads) {
        thread.join();
    }
    run.threads.clear();
}

}  // namespace tickdate::lines
