#include "spectra/block_pipeline.hpp"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "spectra/spectra_table.hpp"
#include "support/errors.hpp"

namespace kvdata::cli {

void for_each_block(SpectraStream& in, std::size_t max, const BlockStep& work,
                    const BlockStep& then) {
  std::mutex mutex;
  std::condition_variable turn_changed;
  std::size_t taken = 0;  // blocks taken from the file
  std::size_t turn = 0;   // the block whose `then` is next
  bool ended = false;     // the file has ended, or a block failed
  std::exception_ptr error;
  // Running out of memory on either thread names the file: the error is
  // raised again here, within the same activity.
  const std::string doing = reading_spectra(in.file());
  const Activity reading(doing);

  auto thread = [&](std::size_t t) {
    const Activity reading_here(doing);
    SpectraChunk chunk;
    SpectraBlock block;
    for (;;) {
      std::size_t seq = 0;
      std::exception_ptr failed;
      {
        const std::lock_guard lock(mutex);
        if (ended) return;
        try {
          ended = !in.take(chunk, max);
        } catch (...) {
          failed = std::current_exception();
        }
        if (ended && !failed) return;
        seq = taken++;
      }
      if (!failed) {
        try {
          in.parse(chunk, block);
          work(t, block);
        } catch (...) {
          failed = std::current_exception();
        }
      }
      std::unique_lock lock(mutex);
      turn_changed.wait(lock, [&] { return turn == seq || error; });
      if (error) return;  // a block before this one failed
      lock.unlock();
      if (!failed) {
        try {
          in.count(block);
          then(t, block);
        } catch (...) {
          failed = std::current_exception();
        }
      }
      lock.lock();
      if (failed) {
        error = failed;
        ended = true;
      } else {
        ++turn;
      }
      turn_changed.notify_all();
      if (failed) return;
    }
  };

  std::thread second;
  try {
    second = std::thread(thread, 1);
  } catch (const std::system_error&) {
    // No second thread: this one does every block.
  }
  thread(0);
  if (second.joinable()) second.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace kvdata::cli
