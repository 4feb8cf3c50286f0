#include "spectra/spectra_stream.hpp"

#include <algorithm>
#include <span>

#include "spectra/bands.hpp"
#include "spectra/csv_reader.hpp"
#include "support/errors.hpp"
#include "support/files.hpp"
#include "support/progress.hpp"

namespace kvdata::cli {
namespace {

// A CGATS file names its fields in a BEGIN_DATA_FORMAT section near its
// start; this much of a file is looked at to tell the two formats apart.
constexpr std::size_t kSniffBytes = std::size_t{1} << 20;

// The highest of the values, four at a time (they are numbers: no NaN).
double highest_of(const double* values, std::size_t n) {
  std::array<double, 4> high{};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) high[k] = std::max(high[k], values[i + k]);
  }
  for (; i < n; ++i) high[0] = std::max(high[0], values[i]);
  return std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
}

}  // namespace

SpectraStream::SpectraStream(const std::string& path, bool extend) : path_(path), extend_(extend) {
  const Activity reading(reading_spectra(path));
  input_ = std::make_unique<InputFile>(path);
  InputFile* file = input_.get();
  CsvRecords records(path, [file](char* to, std::size_t room) { return file->read(to, room); });
  if (records.peek(kSniffBytes).find("BEGIN_DATA_FORMAT") != std::string_view::npos) {
    // Read whole from here on (standard input cannot be opened again).
    std::string text(records.peek(kMaxWholeTextBytes));
    char buf[1 << 16];
    while (const std::size_t n = input_->read(buf, sizeof buf)) {
      if (n > kMaxWholeTextBytes - text.size()) text_too_long(path, kMaxWholeTextBytes);
      text.append(buf, n);
    }
    input_.reset();
    table_ = std::make_unique<SpectraTable>(read_spectra(path, text));
    return;
  }
  csv_ = std::make_unique<CsvSpectraReader>(path, std::move(records));
  // The same check as order_columns: no wavelength twice.
  std::vector<double> ordered = csv_->wavelengths();
  std::sort(ordered.begin(), ordered.end());
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    if (ordered[i] == ordered[i - 1]) {
      bad_input(path + ": the wavelength " + std::to_string(static_cast<long long>(ordered[i])) +
                " nm has two columns");
    }
  }
  width_ = ordered.size();
  progress_ =
      std::make_unique<Progress>("reading " + path, input_->size(), std::size_t{1} << 20, "bytes");
}

SpectraStream::~SpectraStream() = default;

bool SpectraStream::named() const {
  return table_ ? table_->named : csv_->named();
}

std::size_t SpectraStream::expected() const {
  if (table_) return table_->rows.size();
  if (line_bytes_taken_ == 0 || !input_) return 0;
  // A row has at least a character and a separator for each of its cells.
  const std::size_t size = input_->size();
  const std::size_t per_line = std::max(line_bytes_taken_ / lines_taken_, 2 * width_);
  return size / per_line;
}

bool SpectraStream::next(SpectraBlock& block, std::size_t max) {
  while (take(chunk_, max)) {
    parse(chunk_, block);
    count(block);
    if (block.count > 0) return true;
  }
  return false;
}

// The next stretch of at most `max` rows: as many plain lines as the reader
// hands out, then, from a line that quotes a cell or ends in CR, rows read
// one by one.
bool SpectraStream::fill(SpectraChunk& chunk, std::size_t max) {
  chunk.text.clear();
  chunk.rows.clear();
  chunk.parsed.clear();
  chunk.table_begin = chunk.table_end = 0;
  if (table_) {
    chunk.table_begin = taken_;
    taken_ = chunk.table_end = std::min(table_->rows.size(), taken_ + max);
    return chunk.table_begin < chunk.table_end;
  }
  // Room for the block at the lines' length so far (within reason): the
  // chunk's buffers are reused, and growing them would touch new pages block
  // after block.
  constexpr std::size_t kMostReserved = std::size_t{4} << 20;
  if (lines_taken_ > 0) {
    chunk.text.reserve(std::min(max * (line_bytes_taken_ / lines_taken_ + 1), kMostReserved) +
                       CsvRecords::kReadAhead);
  }
  chunk.parsed.values.reserve(std::min(max * width_, kMostReserved / sizeof(double)));
  std::size_t lines = 0;
  while (lines < max) {
    const CsvRecords::Lines plain = csv_->take_lines(max - lines);
    if (plain.count == 0) break;
    if (chunk.text.empty()) chunk.first_line = plain.first_line;
    chunk.text.append(plain.text);
    lines += plain.count;
  }
  lines_taken_ += lines;
  line_bytes_taken_ += chunk.text.size();
  chunk.lines = chunk.text.size();
  // The cells of the last line may be read this far past their end.
  if (!chunk.text.empty()) chunk.text.append(CsvRecords::kReadAhead, '\0');
  CsvSpectraReader::Rows& rows = chunk.rows;
  while (lines + rows.size() < max) {
    rows.values.resize(width_ * (rows.size() + 1));
    if (!csv_->next(std::span<double>(rows.values).last(width_))) {
      rows.values.resize(width_ * rows.size());
      break;
    }
    rows.names.emplace_back(csv_->name());
    rows.lines.push_back(csv_->line());
  }
  progress_->advance(csv_->bytes_read());
  return !chunk.text.empty() || rows.size() > 0;
}

void SpectraStream::start(std::size_t max) {
  if (started_) return;
  const Activity reading(reading_spectra(path_));
  // The first rows are parsed now, so that a bad one is reported before a
  // file that does not cover the bands, as when the file is read whole.
  started_ = true;
  first_ = std::make_unique<SpectraChunk>();
  if (csv_) {
    const auto rows = [&] { return first_->parsed.size() + first_->rows.size(); };
    while (rows() == 0 && fill(*first_, max)) parse_lines(*first_);
    if (rows() == 0) bad_input(path_ + ": holds no spectra (no data rows)");
  } else {
    fill(*first_, max);
  }
  columns_ = band_columns(path_, table_ ? table_->wavelengths : csv_->wavelengths(), extend_);
}

bool SpectraStream::take(SpectraChunk& chunk, std::size_t max) {
  start(max);
  if (first_) {
    std::swap(chunk, *first_);
    first_.reset();
    return chunk.table_begin < chunk.table_end || chunk.parsed.size() + chunk.rows.size() > 0;
  }
  const Activity reading(reading_spectra(path_));
  return fill(chunk, max);
}

void SpectraStream::parse_lines(SpectraChunk& chunk) const {
  if (chunk.text.empty()) return;
  csv_->parse_lines({std::string_view(chunk.text).substr(0, chunk.lines), chunk.first_line},
                    chunk.parsed);
  chunk.text.clear();
  chunk.lines = 0;
}

void SpectraStream::parse(SpectraChunk& chunk, SpectraBlock& block) const {
  std::size_t n = 0;
  double highest = 0;
  auto add = [&](const double* values, std::size_t width, bool named, std::string label) {
    highest = std::max(highest, highest_of(values, width));
    Single* bands = block.bands.data() + 40 * n;
    for (std::size_t b = 0; b < 40; ++b) bands[b] = static_cast<Single>(values[columns_[b]]);
    block.named[n] = named;
    block.labels[n] = std::move(label);
    ++n;
  };
  std::size_t total = chunk.table_end - chunk.table_begin;
  if (!table_) {
    parse_lines(chunk);
    total = chunk.parsed.size() + chunk.rows.size();
  }
  block.bands.resize(40 * total);
  if (block.labels.size() < total) block.labels.resize(total);
  block.named.resize(total);
  if (table_) {
    for (std::size_t r = chunk.table_begin; r < chunk.table_end; ++r) {
      const SpectrumRow& row = table_->rows[r];
      add(row.values.data(), row.values.size(), !row.name.empty(), table_->label(row));
    }
  } else {
    for (CsvSpectraReader::Rows* rows : {&chunk.parsed, &chunk.rows}) {
      for (std::size_t r = 0; r < rows->size(); ++r) {
        std::string& name = rows->names[r];
        const bool named = !name.empty();
        add(rows->values.data() + width_ * r, width_, named,
            named ? std::move(name) : "line " + std::to_string(rows->lines[r]));
      }
    }
  }
  block.count = n;
  block.highest = highest;
}

void SpectraStream::count(const SpectraBlock& block) {
  count_ += block.count;
  highest_ = std::max(highest_, block.highest);
}

}  // namespace kvdata::cli
