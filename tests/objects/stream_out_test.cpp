// How StreamOut sizes the array it writes into, and the Positions it refuses,
// for every class whose stream is written into a caller's array.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "kvdata/automation/error.hpp"
#include "kvdata/kvdata.hpp"
#include "objects/sample_objects.hpp"
#include "support/streams.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::encoding;
using testing::LogCapture;

// Starts at and near these limits probe the overflow checks on Position plus encoding length.
constexpr Long kLongMax = std::numeric_limits<Long>::max();
constexpr Long kLongMin = std::numeric_limits<Long>::min();

std::shared_ptr<IKVStream> profile() {
  auto p = KVProfile::create();
  p->ISN(u"SN-\u20AC");  // one byte in the stream
  return p;
}
// Measurement 1 gets tiles 1 to tiles, so the encoding grows by 640 bytes a tile; 40 tiles go past
// the working room that 2 tiles fit in.
std::shared_ptr<IKVStream> test_run(Long tiles) {
  tTestRun1 r;
  r.ISN = u"SN-0042";
  r.IIA.Measurements(1).Tiles.redim(1, tiles);  // 640 bytes a tile
  auto run = KVTestRun::create();
  run->v1TestRun(r);
  run->LightLevelData(u"light");
  return run;
}
// Each call builds a fresh sample, so one test's writes never reach another test's object.
std::function<std::shared_ptr<IKVStream>()> sample(const char* name) {
  return [name] { return testing::sample_object(name); };
}

struct Case {
  const char* name;
  std::function<std::shared_ptr<IKVStream>()> make;
  bool keeps_longer_array;  // else the array ends at the final Position
  bool raises;              // refusals raise an error rather than return False
  Long top_refused;         // a start near the top of the Long range that is refused
  bool spare_kept = true;   // the element at the final Position keeps its byte
  Long len_short_by = 0;    // StreamLen against the bytes written
};

// top_refused is a start whose end would pass kLongMax: the user image is 848 bytes, so kLongMax -
// 847 + 848 is one past the top. The vector is built once, on first use, and shared by both tests.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"profile", profile, false, false, kLongMax - 1999},
      {"test run", [] { return test_run(2); }, false, false, kLongMax - 19999},
      // an encoding longer than the working room grows the array past it
      {"test run of 40 tiles", [] { return test_run(40); }, false, false, kLongMax - 19999, false},
      {"tolerance", sample("tolerance"), true, true, kLongMax - 100, true, 1},
      {"tolerance set", sample("tolerance set"), false, false, kLongMax - 100, false, 3},
      {"user", sample("user"), false, false, kLongMax - 847},
      {"tile", sample("tile"), false, false, kLongMax - 100},
      {"tile set", sample("tile set"), false, false, kLongMax - 100},
      {"calibration", sample("calibration"), false, false, kLongMax - 100},
  };
  return all;
}

// 0xAA marks bytes the write must keep, while any gap it opens is expected to read 0.
ByteArray filled(Long lower, Long upper) {
  ByteArray a(lower, upper);
  std::fill(a.begin(), a.end(), Byte{0xAA});
  return a;
}

TEST(ObjectStreamOut, SizesTheArrayKeepsItsBytesAndZeroesTheGap) {
  struct Shape {
    const char* name;
    bool bounded;
    Long lower, upper, start;
  };
  // "short" starts past the array's end, "longer" holds the whole image, "from a file" has lower
  // bound 1, "exact" is sized to the image, and the last has no bounds at all.
  const Shape shapes[] = {{"short", true, 0, 50, 100},
                          {"longer", true, 0, 99999, 10},
                          {"from a file", true, 1, 10, 11},
                          {"exact", true, 0, 0, 0},
                          {"never given bounds", false, 0, -1, 5}};
  for (const Case& c : cases()) {
    auto object = c.make();
    const Bytes image = encoding(*object);
    const auto len = static_cast<Long>(image.size());
    for (const Shape& s : shapes) {
      SCOPED_TRACE(std::string(c.name) + ", " + s.name);
      // For "exact" the upper bound is the image length, so with start 0 the final Position equals
      // the old upper bound and a(pos) is the spare byte.
      const Long upper = s.name == std::string("exact") ? len : s.upper;
      ByteArray a = s.bounded ? filled(s.lower, upper) : ByteArray{};
      Long pos = s.start;
      ASSERT_TRUE(object->StreamOut(a, pos));
      EXPECT_EQ(pos, s.start + len);
      EXPECT_EQ(object->StreamLen(), len - c.len_short_by);
      // Whatever the old lower bound was, the array comes back based at 0.
      EXPECT_EQ(a.lbound(), 0);
      const Long had = s.bounded ? upper : -1;
      // Only tolerance keeps a longer array: for "longer", start 10, its upper bound stays 99999
      // while the others end at 10 + len.
      EXPECT_EQ(a.ubound(), c.keeps_longer_array ? std::max(had, pos) : pos);
      for (Long i = 0; i < s.start; ++i) {
        // For "from a file", index 0 lay below the old bounds and must read 0 while 1 to 10 keep
        // 0xAA; with no bounds, every index before the start reads 0.
        const bool held = s.bounded && i >= s.lower && i <= had;
        ASSERT_EQ(a(i), held ? 0xAA : 0) << "index " << i;
      }
      EXPECT_EQ(Bytes(a.begin() + s.start, a.begin() + pos), image);
      // Checked only when the old array reached the final Position; cases with spare_kept false
      // overwrite that byte.
      if (c.spare_kept && had >= pos) {
        EXPECT_EQ(a(pos), 0xAA);
      }
    }
  }
}

TEST(ObjectStreamOut, RefusesPositionsWithoutRoomAndChangesNothing) {
  LogCapture log;
  for (const Case& c : cases()) {
    auto object = c.make();
    const Bytes before = encoding(*object);
    std::vector<Long> starts = {c.top_refused, kLongMax};
    // Negative starts are tried only on classes that refuse by returning False; tolerance is
    // checked only at the top of the range.
    if (!c.raises) starts.insert(starts.end(), {Long{-1}, kLongMin});
    for (const Long start : starts) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(start));
      // A 1-based array of known bytes shows any regrowth or write.
      ByteArray stream(1, 3);
      stream(1) = 1;
      stream(2) = 2;
      stream(3) = 3;
      Long pos = start;
      if (c.raises) {
        try {
          object->StreamOut(stream, pos);
          ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), kOverflow);
        }
      } else {
        EXPECT_FALSE(object->StreamOut(stream, pos));
      }
      // A refusal changes neither the Position nor the array's bounds or bytes.
      EXPECT_EQ(pos, start);
      EXPECT_EQ(stream.lbound(), 1);
      EXPECT_EQ(Bytes(stream.begin(), stream.end()), (Bytes{1, 2, 3}));
    }
    EXPECT_EQ(encoding(*object), before);
  }
  // Refusals write nothing to the log.
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace kvdata
