// The kvdata command's CSV spectra reader on fuzzed text. Where it reads a
// table, the table is written out as CSV again (names quoted, values with
// all their digits) and read back: the two tables must be the same. Every
// refusal must be an InputError. Read as the command's threads read it
// (plain lines taken a few at a time and parsed apart), the text must give
// the same rows, or the same refusal.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "spectra/csv_reader.hpp"
#include "support/errors.hpp"

using namespace kvdata;

namespace {

std::string quoted(const std::string& cell) {
  std::string out = "\"";
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// The table as CSV: SAMPLE_NAME, then one column per wavelength.
std::string to_csv(const cli::SpectraTable& t) {
  std::string text = "SAMPLE_NAME";
  for (const double nm : t.wavelengths) text += "," + number(nm);
  text += "\n";
  for (const auto& row : t.rows) {
    text += quoted(row.name);
    for (const double v : row.values) text += "," + number(v);
    text += "\n";
  }
  return text;
}

bool same_number(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The rows as the command's threads read them: plain lines taken a few at a
// time and parsed apart, the other rows one by one.
cli::SpectraTable read_by_lines(const std::string& text) {
  cli::SpectraTable t;
  cli::CsvSpectraReader reader("fuzz.csv", cli::CsvRecords("fuzz.csv", text));
  t.wavelengths = reader.wavelengths();
  const std::size_t width = t.wavelengths.size();
  std::vector<double> values(width);
  for (;;) {
    const cli::CsvRecords::Lines lines = reader.take_lines(3);
    if (lines.count == 0) {
      if (!reader.next(values)) return t;
      t.rows.push_back({std::string(reader.name()), reader.line(), values});
      continue;
    }
    // Taken lines are followed by bytes that may be read, as in a block.
    const std::string padded(std::string(lines.text) +
                             std::string(cli::CsvRecords::kReadAhead, '\0'));
    cli::CsvSpectraReader::Rows rows;
    reader.parse_lines(
        {std::string_view(padded).substr(0, lines.text.size()), lines.first_line, lines.count},
        rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto from = rows.values.begin() + static_cast<std::ptrdiff_t>(width * r);
      t.rows.push_back({rows.names[r], rows.lines[r],
                        std::vector<double>(from, from + static_cast<std::ptrdiff_t>(width))});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_event_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  cli::SpectraTable first, by_lines;
  std::string refused, refused_by_lines;
  try {
    first = cli::read_csv("fuzz.csv", text);
  } catch (const cli::InputError& e) {
    refused = e.what();
  }
  try {
    by_lines = read_by_lines(text);
  } catch (const cli::InputError& e) {
    refused_by_lines = e.what();
  }
  KVDATA_FUZZ_CHECK(refused == refused_by_lines,
                    "lines parsed apart are refused otherwise than rows read one by one");
  if (!refused.empty()) return 0;
  KVDATA_FUZZ_CHECK(by_lines.rows.size() == first.rows.size(),
                    "lines parsed apart give another number of rows");
  for (std::size_t r = 0; r < first.rows.size(); ++r) {
    const auto& a = first.rows[r];
    const auto& b = by_lines.rows[r];
    KVDATA_FUZZ_CHECK(a.name == b.name && a.place == b.place && a.values.size() == b.values.size(),
                      "lines parsed apart give another row");
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      KVDATA_FUZZ_CHECK(same_number(a.values[i], b.values[i]),
                        "lines parsed apart give another value");
    }
  }
  for (const auto& row : first.rows) {
    KVDATA_FUZZ_CHECK(row.values.size() == first.wavelengths.size(),
                      "a row has another number of values than the table has wavelengths");
  }
  cli::SpectraTable second;
  try {
    second = cli::read_csv("again.csv", to_csv(first));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    KVDATA_FUZZ_CHECK(false, "a table that was read cannot be read again once written out");
  }
  KVDATA_FUZZ_CHECK(second.wavelengths == first.wavelengths, "wavelengths changed on a round trip");
  KVDATA_FUZZ_CHECK(second.rows.size() == first.rows.size(), "rows changed on a round trip");
  for (std::size_t r = 0; r < first.rows.size(); ++r) {
    KVDATA_FUZZ_CHECK(second.rows[r].name == first.rows[r].name, "a name changed on a round trip");
    for (std::size_t i = 0; i < first.rows[r].values.size(); ++i) {
      KVDATA_FUZZ_CHECK(same_number(second.rows[r].values[i], first.rows[r].values[i]),
                        "a value changed on a round trip");
    }
  }
  return 0;
}
