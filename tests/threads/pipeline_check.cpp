// The colour command's reading threads: a CSV file of several blocks, with a
// comment, a quoted cell and a CR line among its plain lines, read by
// for_each_block on two threads must give the spectra that SpectraStream
// hands out one block after another, in the same order; a bad row must stop
// both with the same message. Built with ThreadSanitizer by the tsan preset.
//
//   pipeline_check     (exit code 0 when every check held)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "spectra/block_pipeline.hpp"

namespace {

using kvdata::cli::SpectraBlock;
using kvdata::cli::SpectraStream;

constexpr std::size_t kBlock = 256;

// Each spectrum's label and bands, or the message that stopped the reading.
std::vector<std::string> read(const std::string& path, bool threads) {
  std::vector<std::string> seen;
  auto keep = [&](std::size_t, SpectraBlock& b) {
    for (std::size_t i = 0; i < b.count; ++i) {
      std::string s = b.labels[i];
      for (std::size_t k = 0; k < 40; ++k)
        s.append(" ").append(std::to_string(b.bands[40 * i + k]));
      seen.push_back(s);
    }
  };
  try {
    SpectraStream in(path, false);
    if (threads) {
      kvdata::cli::for_each_block(
          in, kBlock, [](std::size_t, SpectraBlock&) {}, keep);
    } else {
      SpectraBlock b;
      while (in.next(b, kBlock)) keep(0, b);
    }
  } catch (const std::exception& e) {
    seen.emplace_back(e.what());
  }
  return seen;
}

}  // namespace

int main() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("kvdata-pipeline-check-" + std::to_string(getpid()) + ".csv");
  int failures = 0;
  for (const bool bad_row : {false, true}) {
    {
      std::ofstream f(path, std::ios::binary);
      f << "SAMPLE_NAME";
      for (int nm = 360; nm <= 750; nm += 10) f << ',' << nm;
      f << '\n';
      for (int i = 0; i < 5 * static_cast<int>(kBlock); ++i) {
        if (i == 300) f << "# a comment\n";
        if (i == 600) {
          f << "\"S,600\"";
        } else {
          f << 'S' << i;
        }
        for (int b = 0; b < 40; ++b)
          f << ',' << (bad_row && i == 1000 && b == 7 ? "x" : "") << (i + b) % 97;
        f << (i == 900 ? "\r\n" : "\n");
      }
    }
    const auto by_threads = read(path.string(), true);
    const auto one_by_one = read(path.string(), false);
    const bool whole = bad_row ? one_by_one.back().find("not a number") != std::string::npos
                               : one_by_one.size() == 5 * kBlock;
    if (by_threads != one_by_one || !whole) {
      std::fprintf(stderr,
                   "pipeline_check: %s file: the threads and the reading one by one differ "
                   "(%zu and %zu spectra)\n",
                   bad_row ? "bad-row" : "plain", by_threads.size(), one_by_one.size());
      ++failures;
    }
  }
  std::filesystem::remove(path);
  return failures == 0 ? 0 : 1;
}
