/*
 * Checks the field codec functions (Long, Integer, Single, Date, Boolean and String written to or
 * read from a byte array at a Position) against the rows of tests/data/field-codec.txt, and checks
 * the Windows-1252 text encoding directly. Each row gives the call and its starting value, the
 * stream and Position (or "same" to carry on from the previous row), and the Position, value,
 * stream and log entry expected afterwards. Call wraps readers and writers so each returns a
 * string comparable with the table's value column.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kvdata/kvdata.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::contents;
using testing::LogCapture;
using testing::Wire;

constexpr Long kLongMax = std::numeric_limits<Long>::max();

// A number of tests/data/field-codec.txt: decimal, min, max or max-N.
Long number(const std::string& w) {
  if (w == "min") return std::numeric_limits<Long>::min();
  // "max-N" skips the four characters "max-" and subtracts N from the Long maximum; "max" alone is
  // the maximum itself.
  return w.starts_with("max") ? kLongMax - (w.size() > 3 ? std::stoi(w.substr(4)) : 0)
                              : std::stoi(w);
}

// A stream as the table writes it, and a stream written that way.
ByteArray stream_from(const std::string& text) {
  if (text == "none") return {};
  // A stream is written "L: hh hh" with bounds L..L+count-1, or "L..U: hh" with the bounds given
  // and the bytes placed from L, or "none" for an array without bounds. "0:" alone gives the empty
  // 0..-1.
  const std::size_t colon = text.find(':'), dots = text.find("..");
  std::istringstream hex(colon == std::string::npos ? "" : text.substr(colon + 1));
  Bytes bytes;
  for (std::string h; hex >> h;) bytes.push_back(static_cast<Byte>(std::stoi(h, nullptr, 16)));
  // min picks whichever of ':' and ".." ends the lower bound.
  const Long lower = number(text.substr(0, std::min(colon, dots)));
  ByteArray s(lower, dots == std::string::npos ? lower + static_cast<Long>(bytes.size()) - 1
                                               : number(text.substr(dots + 2, colon - dots - 2)));
  std::copy(bytes.begin(), bytes.end(), s.begin());
  return s;
}
std::string shown(const ByteArray& s) {
  if (!s.has_bounds()) return "none";
  // Prints the bounds, then each byte in decimal. Both sides of a comparison go through this, so
  // the table's hex never meets the decimal.
  std::string out = std::to_string(s.lbound()) + ".." + std::to_string(s.ubound()) + ":";
  for (const Byte b : s) out += " " + std::to_string(b);
  return out;
}

// A value of type T from the table, and as the table shows it.
template <class T>
T value_of(const std::string& w) {
  if constexpr (std::is_same_v<T, bool>) return w == "True";
  // The two-character word "" stands for the empty String, since an empty word cannot be split
  // out.
  if constexpr (std::is_same_v<T, String>) return w == "\"\"" ? String() : from_utf8(w);
  if constexpr (std::is_same_v<T, Date>) return Date{std::stod(w)};
  if constexpr (std::is_same_v<T, Single>) return std::stof(w);
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return static_cast<T>(number(w));
}

// A call on a stream from a Position, giving the value a reader leaves as
// `show` gives a value of the table.
struct Call {
  std::function<std::string(ByteArray&, Long&, const std::string&)> run;
  std::function<std::string(const std::string&)> show;
};
template <class T>
Call reader(void (*read)(const ByteArray&, Long&, T&)) {
  // Singles and Dates compare by their bit patterns, so NaNs, signed zeros and one-bit rounding
  // differences are all told apart.
  const auto show = [](const T& v) {  // Singles and Dates by their bits
    if constexpr (std::is_same_v<T, Single>) return std::to_string(std::bit_cast<std::uint32_t>(v));
    if constexpr (std::is_same_v<T, Date>)
      return std::to_string(std::bit_cast<std::uint64_t>(v.days));
    if constexpr (!std::is_same_v<T, Single> && !std::is_same_v<T, Date>)
      return to_utf8(Variant(v).to_string());
  };
  return {[=](ByteArray& s, Long& p, const std::string& w) {
            // The reader starts from the row's initial value, so a read that leaves v untouched
            // shows that value.
            T v = value_of<T>(w);
            read(s, p, v);
            return show(v);
          },
          [=](const std::string& w) { return show(value_of<T>(w)); }};
}
// V lets StringToArray take a const String& while T still parses the cell.
template <class T, class V = T>
Call writer(void (*write)(V, ByteArray&, Long&)) {
  // A writer gives no value: run returns "-" and show returns the cell verbatim, so writer rows
  // list "-".
  return {[write](ByteArray& s, Long& p, const std::string& w) {
            write(value_of<T>(w), s, p);
            return std::string("-");
          },
          [](const std::string& w) { return w; }};
}

TEST(FieldCodec, EachCallGivesWhatTheTableLists) {
  const std::map<std::string, Call> calls = {
      {"LongToArray", writer<Long>(LongToArray)},
      {"LongFromArray", reader<Long>(LongFromArray)},
      {"IntegerToArray", writer<Integer>(IntegerToArray)},
      {"IntegerFromArray", reader<Integer>(IntegerFromArray)},
      {"SingleToArray", writer<Single>(SingleToArray)},
      {"SingleFromArray", reader<Single>(SingleFromArray)},
      {"DateToArray", writer<Date>(DateToArray)},
      {"DateFromArray", reader<Date>(DateFromArray)},
      {"BooleanToArray", writer<bool>(BooleanToArray)},
      {"BooleanFromArray", reader<bool>(BooleanFromArray)},
      {"StringToArray", writer<String, const String&>(StringToArray)},
      {"StringFromArray", reader<String>(StringFromArray)}};
  std::ifstream in(std::string(KVDATA_SOURCE_DIR) + "/tests/data/field-codec.txt");
  ASSERT_TRUE(in);
  LogCapture log;
  ByteArray stream;
  Long pos = 0;
  int lines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(line);
    // An empty last cell leaves the line ending in " |". The added space completes the final " | "
    // separator, so the split still yields seven cells.
    if (line.ends_with(" |")) line += ' ';
    std::vector<std::string> cells;
    // Cells split on " | " into the call with its argument, the stream, the Position, the Position
    // after, the value after, the stream after ("=" for unchanged) and the log entry.
    for (std::size_t at = 0, bar = 0; bar != std::string::npos; at = bar + 3) {
      bar = line.find(" | ", at);
      cells.push_back(line.substr(at, bar - at));
    }
    ASSERT_EQ(cells.size(), 7u);
    const std::size_t blank = cells[0].find(' ');
    const std::string name = cells[0].substr(0, blank);
    if (cells[1] != "same") stream = stream_from(cells[1]);
    if (cells[2] != "same") pos = number(cells[2]);
    const std::string before = shown(stream);
    log.entries.clear();
    ASSERT_EQ(calls.count(name), 1u);
    const std::string value = calls.at(name).run(stream, pos, cells[0].substr(blank + 1));
    EXPECT_EQ(pos, number(cells[3]));
    EXPECT_EQ(value, calls.at(name).show(cells[4]));
    EXPECT_EQ(shown(stream), cells[5] == "=" ? before : shown(stream_from(cells[5])));
    std::string entry = cells[6];
    // The table writes CRLF as the four characters \r\n, which are turned into the real pair
    // before comparing.
    for (std::size_t at; (at = entry.find("\\r\\n")) != std::string::npos;)
      entry.replace(at, 4, "\r\n");
    // A row expects either no log entry or exactly the one it lists.
    EXPECT_EQ(log.entries, entry.empty() ? std::vector<String>{} : std::vector{from_utf8(entry)});
    ++lines;
  }
  // At least 49 rows must have run.
  EXPECT_GE(lines, 49);
}

TEST(FieldCodec, TextTravelsAsWindows1252Bytes) {
  ByteArray stream(0, -1);
  Long pos = 0;
  // The count is in bytes; a character outside the code page (CJK, a
  // surrogate pair as one character, a lone surrogate, U+0100) becomes '?'.
  StringToArray(u"caf\u00e9 \u20ac\u4e2d\U0001F600x\xD800\u0100", stream, pos);
  // The count 11 comes first, then one byte per character: é and € have 1252 codes, and each of
  // the four characters outside the code page becomes one '?'.
  EXPECT_EQ(
      contents(stream),
      Wire().l32(11).raw({0x63, 0x61, 0x66, 0xE9, 0x20, 0x80, '?', '?', 'x', '?', '?'}).bytes);
  String back;
  pos = 0;
  StringFromArray(stream, pos, back);
  EXPECT_EQ(back, u"caf\u00e9 \u20ac??x??");
  // 15 is the four count bytes plus the 11 text bytes. Reading back cannot restore the characters
  // that became '?'.
  EXPECT_EQ(pos, 15);
}

}  // namespace
}  // namespace kvdata
