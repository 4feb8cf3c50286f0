#include "spectra/csv_reader.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/errors.hpp"
#include "support/progress.hpp"

namespace kvdata::cli {
namespace {

std::string_view trim(std::string_view s) {
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  return std::string_view(b, static_cast<std::size_t>(e - b));
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual cell, a plain decimal such as "-12.345": its digits as an
// integer over an exact power of ten, both exact doubles, so the one rounded
// division numerator / denominator gives the correctly rounded value, the
// same double that std::from_chars gives. False for anything else
// (exponents, more digits than a double holds exactly, stray characters),
// which from_chars decides. The division is left to the caller, so that a
// row's divisions run together.
bool plain_decimal(const char* p, const char* last, double& numerator, double& denominator) {
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  // Digits wrap past 19 of them; such a cell is left to from_chars.
  std::uint64_t digits = 0;
  const char* const whole = p;
  while (p < last && static_cast<unsigned>(*p - '0') < 10) {
    digits = 10 * digits + static_cast<unsigned>(*p - '0');
    ++p;
  }
  const auto whole_count = p - whole;
  std::ptrdiff_t decimals = 0;
  if (p < last && *p == '.') {
    const char* const fraction = ++p;
    while (p < last && static_cast<unsigned>(*p - '0') < 10) {
      digits = 10 * digits + static_cast<unsigned>(*p - '0');
      ++p;
    }
    decimals = p - fraction;
  }
  const auto count = whole_count + decimals;
  if (p != last || count == 0 || count > 19 || digits > (std::uint64_t{1} << 53) || decimals > 22) {
    return false;
  }
  // -(a / b) and (-a) / b round alike.
  numerator = negative ? -static_cast<double>(digits) : static_cast<double>(digits);
  denominator = kExactPowers[decimals];
  return true;
}

// short_decimal() of a cell's `length` bytes after its sign, given as
// `word`: the eight bytes from there, low byte first.
[[gnu::always_inline]] inline bool decimal_word(std::uint64_t word, std::size_t length,
                                                bool negative, double& numerator,
                                                double& denominator) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (length == 0 || length > 8) return false;
  // The cell's bytes, low byte first; the bytes after it cleared.
  if (length < 8) word &= (std::uint64_t{1} << (8 * length)) - 1;
  // The point, if any: its bytes become zero under the xor.
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t dots = word ^ (kOnes * '.');
  std::uint64_t zero = (dots - kOnes) & ~dots & kHighs;
  if (length < 8) zero &= (std::uint64_t{1} << (8 * length)) - 1;
  std::size_t digits_count = length;
  std::size_t decimals = 0;
  if (zero != 0) {
    const auto at = static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    // The bytes after the point move down over it.
    const std::uint64_t below = (std::uint64_t{1} << (8 * at)) - 1;
    word = (word & below) | ((word >> 8) & ~below);
    digits_count = length - 1;
    decimals = length - 1 - at;
    if (digits_count == 0) return false;
  }
  // Right-aligned as eight digits, first digit in the low byte: '0's in front.
  const std::size_t pad = 8 - digits_count;
  word = pad == 8 ? 0 : (word << (8 * pad));
  if (pad > 0) word |= (kOnes * '0') & ((std::uint64_t{1} << (8 * pad)) - 1);
  // Every byte a digit (a second point, a blank or a sign is not).
  if ((((word & 0xF0F0F0F0F0F0F0F0u) |
        (((word + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) != 0x3333333333333333u)) {
    return false;
  }
  word = (word & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
  word = (word & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
  const auto value =
      static_cast<std::uint32_t>((word & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32);
  numerator = negative ? -static_cast<double>(value) : static_cast<double>(value);
  denominator = kExactPowers[decimals];
  return true;
}

// The same for a cell of at most eight characters, digits with at most one
// point and a leading '-', given as its length and `word`, its first eight
// bytes, low byte first (the bytes after the cell may be anything). False
// for any other cell, which plain_decimal() then decides: both give the
// same numerator and denominator wherever this one answers.
bool short_decimal(std::uint64_t word, std::size_t length, double& numerator, double& denominator) {
  const bool negative = length > 0 && (word & 0xFF) == '-';
  return decimal_word(negative ? word >> 8 : word, length - negative, negative, numerator,
                      denominator);
}

// Bit i set where p[i] is `separator`, for the 64 bytes from p.
std::uint64_t separators_in_64(const char* p, char separator) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(separator);
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto found =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    bits |= static_cast<std::uint64_t>(found) << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(p[i] == separator) << i;
#endif
  return bits;
}

// The ends of a line's cells, in order: its separators, found 64 bytes at a
// time, then its end. The line must be followed by CsvRecords::kReadAhead
// bytes that may be read. Each end is found from the bits already at hand,
// not from the cell before, so that cells can be read side by side.
class CellEnds {
 public:
  CellEnds(const char* line, const char* eol, char separator)
      : window_(line), eol_(eol), separator_(separator), bits_(window_bits()) {}

  // The end of the next cell: the next separator, or the line's end when
  // none is left (then on each call).
  const char* next() {
    while (bits_ == 0) {
      if (eol_ - window_ <= 64) return eol_;
      window_ += 64;
      bits_ = window_bits();
    }
    const char* const end = window_ + std::countr_zero(bits_);
    bits_ &= bits_ - 1;
    return end;
  }

 private:
  std::uint64_t window_bits() const {
    const std::uint64_t bits = separators_in_64(window_, separator_);
    const auto left = eol_ - window_;
    return left >= 64 ? bits : bits & ((std::uint64_t{1} << left) - 1);
  }

  const char* window_;
  const char* eol_;
  char separator_;
  std::uint64_t bits_;
};

std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

// A finite decimal number, blanks around it and a leading '+' allowed, as
// numerator / denominator (denominator 1 for a number from_chars read);
// every cell that short_decimal() does not take.
bool general_number(std::string_view cell, double& numerator, double& denominator) {
  const std::string_view t = trim(cell);
  if (t.empty()) return false;
  const char* first = t.data();
  const char* const last = t.data() + t.size();
  if (*first == '+') ++first;
  if (plain_decimal(first, last, numerator, denominator)) return true;
  denominator = 1;
  const auto r = std::from_chars(first, last, numerator);
  return r.ec == std::errc{} && r.ptr == last && std::isfinite(numerator);
}

// Either way: the short path from `word`, the cell's first eight bytes (low
// byte first), and the general one for what it does not take.
bool number(std::uint64_t word, std::string_view cell, double& numerator, double& denominator) {
  return short_decimal(word, cell.size(), numerator, denominator) ||
         general_number(cell, numerator, denominator);
}

// `padded`: the cell may be read CsvRecords::kReadAhead bytes past its end,
// so that the short path can take it eight bytes at a time.
bool number(std::string_view cell, bool padded, double& numerator, double& denominator) {
  if (!padded) return general_number(cell, numerator, denominator);
  std::uint64_t word = 0;
  std::memcpy(&word, cell.data(), 8);
  return number(word, cell, numerator, denominator);
}

}  // namespace

CsvSpectraReader::CsvSpectraReader(std::string path, CsvRecords records)
    : path_(std::move(path)), records_(std::move(records)) {
  if (!records_.next()) {
    bad_input(path_ + ": is empty; expected a header row and one sample per row");
  }
  int name_rank = 99;
  constexpr const char* kNameColumns[] = {"SAMPLE_NAME", "SAMPLE_ID", "NAME",
                                          "SAMPLE",      "ID",        "LABEL"};
  const auto header = records_.cells();
  for (std::size_t c = 0; c < header.size(); ++c) {
    titles_.emplace_back(trim(header[c]));
    const std::string& title = titles_.back();
    const double nm = wavelength_of(title);
    if (nm > 0) {
      spectral_.push_back(c);
      wavelengths_.push_back(nm);
      continue;
    }
    for (int rank = 0; rank < 6; ++rank) {
      if (upper(title) == kNameColumns[rank] && rank < name_rank) {
        name_rank = rank;
        name_column_ = c;
      }
    }
  }
  if (spectral_.empty()) {
    bad_input(path_ + " line " + std::to_string(records_.line()) +
              ": no wavelength columns in the header (expected names such as 360, nm360 or "
              "SPECTRAL_NM360)");
  }
  if (!name_column_ && spectral_.front() != 0) name_column_ = 0;
  denominators_.resize(spectral_.size());
  value_of_column_.assign(titles_.size(), static_cast<std::size_t>(-1));
  for (std::size_t i = 0; i < spectral_.size(); ++i) value_of_column_[spectral_[i]] = i;
}

bool CsvSpectraReader::next(std::span<double> values) {
  if (!records_.next()) return false;
  parse_row(records_, values, name_, denominators_);
  return true;
}

void CsvSpectraReader::parse_lines(const CsvRecords::Lines& lines, Rows& rows) const {
  std::vector<double> denominators(spectral_.size());
  std::string_view name;
  const char* p = lines.text.data();
  const char* const end = p + lines.text.size();
  for (std::size_t line = lines.first_line; p < end; ++line) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const std::size_t at = rows.values.size();
    rows.values.resize(at + spectral_.size());
    const std::span<double> values = std::span<double>(rows.values).subspan(at);
    if (plain_row(p, eol, values, denominators, name)) {
      rows.names.emplace_back(name);
      rows.lines.push_back(line);
    } else {
      // Anything else (an empty line, a comment, a long cell, an error) as
      // the records read it.
      CsvRecords records(path_, std::string_view(p, static_cast<std::size_t>(eol - p)),
                         records_.separator(), line);
      if (records.next()) {
        parse_row(records, values, name, denominators);
        rows.names.emplace_back(name);
        rows.lines.push_back(line);
      } else {
        rows.values.resize(at);
      }
    }
    p = eol + 1;
  }
}

// A line of cells read straight from its bytes, as parse_row() reads its
// record: false for a line it leaves to the records (empty, a comment, the
// wrong number of cells, a cell that is not a plain number or name).
bool CsvSpectraReader::plain_row(const char* p, const char* eol, std::span<double> values,
                                 std::span<double> denominators, std::string_view& name) const {
  if (p == eol || *p == '#') return false;
  name = {};
  const std::size_t columns = titles_.size();
  CellEnds ends(p, eol, records_.separator());
  for (std::size_t c = 0; c < columns; ++c) {
    const char* const cell = p;
    std::uint64_t word = 0;  // the cell's first bytes, low byte first
    std::memcpy(&word, cell, 8);
    p = ends.next();
    if ((p == eol) != (c + 1 == columns)) return false;
    const auto length = static_cast<std::size_t>(p - cell);
    const std::size_t v = value_of_column_[c];
    if (v < values.size()) {
      // The usual short decimal straight from the bytes already read.
      if (!number(word, std::string_view(cell, length), values[v], denominators[v])) return false;
    } else if (name_column_ == c) {
      name = trim(std::string_view(cell, length));
      if (!valid_sample_name(name)) return false;
    }
    ++p;
  }
  for (std::size_t i = 0; i < values.size(); ++i) values[i] /= denominators[i];
  return true;
}

void CsvSpectraReader::parse_row(const CsvRecords& records, std::span<double> values,
                                 std::string_view& name, std::span<double> denominators) const {
  const auto cells = records.cells();
  if (cells.size() != titles_.size()) {
    bad_input(path_ + " line " + std::to_string(records.line()) + ": " +
              std::to_string(cells.size()) + " cells, but the header has " +
              std::to_string(titles_.size()));
  }
  name = name_column_ ? trim(cells[*name_column_]) : std::string_view{};
  check_sample_name(name, [&] { return path_ + " line " + std::to_string(records.line()); });
  const std::size_t n = spectral_.size();
  const bool padded = records.cells_in_block();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view cell = cells[spectral_[i]];
    if (!number(cell, padded, values[i], denominators[i])) {
      bad_input(path_ + " line " + std::to_string(records.line()) + ", column " +
                titles_[spectral_[i]] + ": not a number: " + quote(trim(cell)));
    }
  }
  // The divisions of the row one after another, free of the parsing's branches.
  for (std::size_t i = 0; i < n; ++i) values[i] /= denominators[i];
}

SpectraTable read_csv(const std::string& path, const std::string& text) {
  SpectraTable table;
  table.file = path;
  table.format = "CSV";
  CsvSpectraReader reader(path, CsvRecords(path, text));
  table.wavelengths = reader.wavelengths();
  table.named = reader.named();
  std::vector<double> values(table.wavelengths.size());
  Progress progress("reading " + path, text.size(), std::size_t{1} << 20, "bytes");
  while (reader.next(values)) {
    table.rows.push_back(SpectrumRow{std::string(reader.name()), reader.line(), values});
    progress.advance(reader.bytes_read());
  }
  return table;
}

}  // namespace kvdata::cli
