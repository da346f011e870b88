// The blocks of a CSV file cut at a line end that may lie inside a quoted
// field, unseen: each is converted as if it started a record, and when its
// turn to be written comes, it is checked against what the block before it
// really left, and converted again from the record that holds the cut when
// that block left one open.
#ifndef TICKDATE_LINES_BLOCK_STARTS_H
#define TICKDATE_LINES_BLOCK_STARTS_H

#include "pipeline.h"

namespace tickdate::lines {

// What the worker's lines, read into `chunk` and converted, leave to the
// next block.
Carry left_by(const Worker& worker, const Chunk& chunk);

// Checks the start of the worker's block against the carry of the block
// written before it, by the thread that writes, once the block's turn has
// come and before any of its results are written (its number_offset set).
// A block that starts inside a record is converted again from that
// record's start, or, after a record too long to keep, from its next line
// end, its results written as they fill their blocks and its own left for
// the next: true then. Later calls give the first call's answer.
bool check_block_start(Run& run, Worker& worker);

// What the last block written left, taken: the next block is read from
// there on.
Carry take_carry(Run& run);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_BLOCK_STARTS_H
