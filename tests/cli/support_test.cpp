// Tables, CSV cells and the shortest text of a Single.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "support/shortest_single.hpp"
#include "support/text_table.hpp"

namespace kvdata::cli {
namespace {

TEST(Support, TablesAlignByCharactersAndCsvQuotesOnlyWhatNeedsIt) {
  TextTable t({{"sample", Align::Left}, {"L*"}});
  t.add_row({"Caf\xC3\xA9", "95.120"});
  t.add_row({"Deep Blue", "7.5"});
  t.add_row({"x"});
  EXPECT_EQ(t.render(),
            "sample         L*\n"
            "Caf\xC3\xA9       95.120\n"
            "Deep Blue     7.5\n"
            "x\n");
  TextTable c({{"name", Align::Left}, {"v"}});
  c.add_row({"White, glossy", "1"});
  c.add_row({"say \"hi\"", "2"});
  c.add_row({"two\nlines", "3"});
  EXPECT_EQ(c.render_csv(),
            "name,v\n\"White, glossy\",1\n\"say \"\"hi\"\"\",2\n\"two\nlines\",3\n");
  EXPECT_EQ(fixed(-0.0004, 3), "0.000");
  EXPECT_EQ(fixed(-0.0006, 3), "-0.001");
  EXPECT_EQ(fixed(95.1204, 3), "95.120");
}

// put_shortest() must write exactly what std::to_chars writes. `step`
// apart, from `first` up to `last`, both signs.
void expect_shortest_as_to_chars(std::uint32_t first, std::uint32_t last, std::uint32_t step) {
  for (std::uint64_t bits = first; bits <= last; bits += step) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const auto v = std::bit_cast<Single>(static_cast<std::uint32_t>(bits) | sign);
      char mine[kShortestSingleRoom];
      char standard[kShortestSingleBytes];
      const std::string_view a(mine, static_cast<std::size_t>(put_shortest(mine, v) - mine));
      const std::string_view b(
          standard, static_cast<std::size_t>(
                        std::to_chars(standard, standard + sizeof standard, v).ptr - standard));
      ASSERT_EQ(a, b) << std::hex << (bits | sign);
    }
  }
}

// A sweep of every finite Single, denormals included, and every one near
// the ends of the directly written range (0.01 and 10 000) and of the
// powers of two and of ten within it.
TEST(ShortestSingle, WritesWhatToCharsWrites) {
  expect_shortest_as_to_chars(0, 0x7F7FFFFF, 0x3FB);
  for (const float around : {0.01f, 0.1f, 0.125f, 1.0f, 2.0f, 10.0f, 100.0f, 1024.0f, 10000.0f}) {
    const auto bits = std::bit_cast<std::uint32_t>(around);
    expect_shortest_as_to_chars(bits - 4096, bits + 4096, 1);
  }
}

// Every Single the direct way writes (about 340 million, 20 seconds); run by
// hand after changing it: --gtest_also_run_disabled_tests.
TEST(ShortestSingle, DISABLED_WritesWhatToCharsWritesForEverySingleItWrites) {
  expect_shortest_as_to_chars(std::bit_cast<std::uint32_t>(0.005f),
                              std::bit_cast<std::uint32_t>(20000.0f), 1);
}

}  // namespace
}  // namespace kvdata::cli
