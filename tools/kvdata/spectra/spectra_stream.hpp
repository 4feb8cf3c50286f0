#pragma once
// Spectra of a measurement file, a block at a time, already on the 40 bands
// (see bands.hpp), so that a command can convert and write a block before it
// reads the next and its memory does not grow with the file. CSV files are
// read as they go; CGATS files are parsed whole by Little CMS first and then
// handed out in blocks the same way.
//
//   SpectraStream in("white.csv", /*extend=*/false);
//   SpectraBlock block;
//   while (in.next(block, 4096)) ... block.bands (40 per spectrum), block.labels

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kvdata/automation/types.hpp"
#include "spectra/csv_reader.hpp"
#include "spectra/spectra_table.hpp"

namespace kvdata::cli {

class InputFile;
class Progress;

struct SpectraBlock {
  std::size_t count = 0;
  std::vector<Single> bands;        // 40 per spectrum, band 1 (360 nm) first
  std::vector<std::string> labels;  // per spectrum: its name, or "line 5" / "set 3"
  std::vector<bool> named;          // per spectrum: whether its label is its name
  double highest = 0;               // the highest value read (0 when none is positive)
};

// The next stretch of a file, taken in order by SpectraStream::take() and
// made into a block by SpectraStream::parse(), on any thread.
struct SpectraChunk {
  std::string text;       // plain CSV lines, parsed by parse(), and room to read past them
  std::size_t lines = 0;  // the text's bytes that are lines
  std::size_t first_line = 0;
  CsvSpectraReader::Rows rows;  // rows read by take(), after those of the text
  std::size_t table_begin = 0;  // CGATS: the rows of the table
  std::size_t table_end = 0;
  CsvSpectraReader::Rows parsed;  // the text's rows, once parse() has read them
};

class SpectraStream {
 public:
  // Opens the file and reads its header. InputError as read_spectra: a file
  // that is missing, unreadable or empty, a header without wavelengths, a
  // wavelength with two columns.
  SpectraStream(const std::string& path, bool extend);
  ~SpectraStream();
  SpectraStream(const SpectraStream&) = delete;
  SpectraStream& operator=(const SpectraStream&) = delete;

  // Replaces the block's spectra with the next ones, at most `max` (fewer
  // where comment lines fall among them, and at the end of the file); false
  // when there are none left. The first call raises
  // InputError for a file without data rows, a bad row in the first block,
  // then a file without the 40 bands (as to_bands); later ones for a bad
  // row, naming its line.
  bool next(SpectraBlock& block, std::size_t max);

  // Reads the first block of at most `max` rows now, with the checks of
  // next()'s first call; next() and take() hand it out first.
  void start(std::size_t max);

  // next() in three steps, so that blocks can be parsed on several threads:
  // take() the file's next stretch of at most `max` rows (false at the end),
  // parse() it into a block on any thread (InputError for a bad row), then
  // count() the block in the file's order.
  bool take(SpectraChunk& chunk, std::size_t max);
  void parse(SpectraChunk& chunk, SpectraBlock& block) const;
  void count(const SpectraBlock& block);

  const std::string& file() const { return path_; }
  // True when the file has a column or field of sample names (a row may
  // still leave its name empty).
  bool named() const;
  // Spectra counted so far.
  std::size_t count() const { return count_; }
  // About how many spectra the file holds, judged from its size and the
  // lines taken so far (0 when that cannot tell): to size what will hold them.
  std::size_t expected() const;
  // The highest value counted so far (0 when none is positive).
  double highest() const { return highest_; }

 private:
  bool fill(SpectraChunk& chunk, std::size_t max);
  // The chunk's plain lines into chunk.parsed, ahead of its rows read one by one.
  void parse_lines(SpectraChunk& chunk) const;

  std::string path_;
  bool extend_;
  std::size_t count_ = 0;
  double highest_ = 0;
  std::unique_ptr<SpectraChunk> first_;  // taken by the first take(), handed out next
  bool started_ = false;
  std::array<std::size_t, 40> columns_{};
  // CSV, read as it goes.
  std::unique_ptr<InputFile> input_;
  std::unique_ptr<CsvSpectraReader> csv_;
  std::unique_ptr<Progress> progress_;
  std::size_t width_ = 0;  // columns per row
  std::size_t lines_taken_ = 0;
  std::size_t line_bytes_taken_ = 0;
  // CGATS, read whole.
  std::unique_ptr<SpectraTable> table_;
  std::size_t taken_ = 0;  // rows of the table taken
  SpectraChunk chunk_;     // next()'s
};

}  // namespace kvdata::cli
