#pragma once
// The blocks of a SpectraStream worked on by two threads at once. Each
// thread takes the file's next stretch (in the file's order), parses it and
// does `work` on the block by itself, then waits its turn and does `then`
// in the file's order, one block at a time: what needs the blocks in order
// (writing them out, pairing them with another file's rows) goes there.
// Both are given the thread's index (0 or 1), for state of its own.
//
//   std::array<Results, 2> results;
//   for_each_block(in, 1024, [&](std::size_t t, SpectraBlock& b) { compute(b, results[t]); },
//                  [&](std::size_t t, SpectraBlock& b) { write(results[t]); });

#include <cstddef>
#include <functional>

#include "spectra/spectra_stream.hpp"

namespace kvdata::cli {

using BlockStep = std::function<void(std::size_t thread, SpectraBlock& block)>;

// Blocks of at most `max` spectra until the file ends. An exception from
// reading a block, `work` or `then` stops the others and is raised here,
// after every block before that one has gone through `then`.
void for_each_block(SpectraStream& in, std::size_t max, const BlockStep& work,
                    const BlockStep& then);

}  // namespace kvdata::cli
