#pragma once
// Spectra in CSV: a header row, then one sample per row. Columns whose names
// hold a wavelength ("360", "nm360", "R360", "360nm", "SPECTRAL_NM360") are
// the spectrum; a column named SAMPLE_NAME, SAMPLE_ID, NAME, SAMPLE, ID or
// LABEL (any case) names the sample, otherwise a first column that is not
// spectral does; other columns are ignored. The separator is a comma, or a
// semicolon or tab when the header has no comma. Cells may be quoted with
// double quotes. Empty lines and lines starting with # are skipped.
//
//   SpectraTable t = read_csv("white.csv", read_text("white.csv"));
//   CsvSpectraReader r(std::move(records));  while (r.next(values)) ... r.name(), r.line()

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spectra/csv_records.hpp"
#include "spectra/spectra_table.hpp"

namespace kvdata::cli {

// The rows of a CSV spectra file one at a time.
class CsvSpectraReader {
 public:
  // Reads the header row. InputError for an empty file or a header without
  // wavelength columns.
  CsvSpectraReader(std::string path, CsvRecords records);

  const std::string& file() const { return path_; }
  // Wavelengths of the spectral columns, in the file's column order.
  const std::vector<double>& wavelengths() const { return wavelengths_; }

  // Reads the next row's values (one per wavelength, in the order of
  // wavelengths()) into `values`; false at the end. InputError names the
  // line and column of a row that is wrong.
  bool next(std::span<double> values);
  // The current row's sample name, trimmed (empty when the file has none);
  // valid until the next call to next().
  std::string_view name() const { return name_; }
  // True when a column names the samples.
  bool named() const { return name_column_.has_value(); }
  // The line of the current row.
  std::size_t line() const { return records_.line(); }
  // Bytes of the file read so far.
  std::size_t bytes_read() const { return records_.bytes_read(); }

  // Up to `max` plain lines taken unparsed (see CsvRecords::take_lines),
  // for parse_lines() to read on any thread.
  CsvRecords::Lines take_lines(std::size_t max) { return records_.take_lines(max); }
  // The rows of lines that take_lines() gave, as next() reads them: their
  // values (one per wavelength) appended to `values`, and per row its name
  // (empty when none) and line. InputError as next(). Reads nothing of the
  // reader but its columns.
  struct Rows {
    std::vector<double> values;
    std::vector<std::string> names;
    std::vector<std::size_t> lines;
    std::size_t size() const { return lines.size(); }
    void clear() {
      values.clear();
      names.clear();
      lines.clear();
    }
  };
  void parse_lines(const CsvRecords::Lines& lines, Rows& rows) const;

 private:
  // The current record of `records` into `values` and `name`;
  // `denominators` is room for one per value.
  void parse_row(const CsvRecords& records, std::span<double> values, std::string_view& name,
                 std::span<double> denominators) const;
  bool plain_row(const char* p, const char* eol, std::span<double> values,
                 std::span<double> denominators, std::string_view& name) const;

  std::string path_;
  CsvRecords records_;
  std::vector<std::string> titles_;  // trimmed header cells
  std::vector<std::size_t> spectral_;
  std::vector<double> wavelengths_;
  std::optional<std::size_t> name_column_;
  std::string_view name_;
  std::vector<double> denominators_;          // of the row being read
  std::vector<std::size_t> value_of_column_;  // per column: its value's index, or -1
};

// The whole file as a table. InputError names the file, the line and the
// column of the first bad cell.
SpectraTable read_csv(const std::string& path, const std::string& text);

}  // namespace kvdata::cli
