// Every [section] of tests/data/object-images.txt against the bytes its
// builder (below or in sample_objects.hpp) writes from Position 0 (without an object's spare byte).
// Array sizing: stream_out_test.cpp; reading back: tests/data/cut-streams.txt.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "objects/sample_objects.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::encoding;

// Records written from Position 0 into an array of `room` bytes (blocks:
// exactly their size; others: none, and it grows to end at the last value).
template <class... R>
Bytes written(Long room, bool (Streams::*fn)(const eStreamDirection&, ByteArray&, Long&, R&...),
              R... r) {
  ByteArray s(0, room - 1);
  Long p = 0;
  EXPECT_TRUE((Streams::instance().*fn)(eStreamDirection::ToStream, s, p, r...));
  EXPECT_EQ(p, static_cast<Long>(s.size()));
  EXPECT_EQ(s.lbound(), 0);
  return testing::contents(s);
}

const struct {
  const char* section;
  std::function<Bytes()> write;
} kImages[] = {
    // Texts longer than their field are cut, shorter ones padded; Disabled
    // is not in the block.
    {"user block", [] { return written(261, &Streams::Stream_User, testing::user()); }},
    {"station",
     [] {
       return written(23, &Streams::Stream_Station, tStation{u"{0A1B}", u"Lab 2", u""});
     }},
    {"organization block",
     [] { return written(133, &Streams::Stream_Organization, testing::organization()); }},
    {"sc pair", [] { return written(0, &Streams::Stream_SCPair, testing::sc_pair(3)); }},
    // Tiles 0 to 12 travel as 13, one after another.
    {"tile set record",
     [] {
       return written(0, &Streams::Stream_TileSetCalibration, testing::tile_set(0, 12),
                      testing::calibration(0, 12));
     }},
    {"profile record", [] { return written(0, &Streams::Stream_Profile, testing::profile()); }},
    {"test run record",
     [] { return written(0, &Streams::Stream_TestRun, testing::full_test_run(false)); }},
    {"test run record, two series",
     [] { return written(0, &Streams::Stream_TestRun, testing::full_test_run(true)); }},
    {"test run",
     [] {
       tTestRun1 record;
       record.ISN = u"SN1";
       record.UserNumber = 7;
       auto run = KVTestRun::create();
       run->v1TestRun(record);
       run->LightLevelData(u"L1");
       return encoding(*run);
     }},
};

TEST(ObjectImages, EachSectionIsWhatItsBuilderWrites) {
  for (const char* name : testing::kSampleObjects) {
    EXPECT_EQ(encoding(*testing::sample_object(name)), ImageFromData(name)) << name;
  }
  for (const auto& image : kImages) {
    SCOPED_TRACE(image.section);
    EXPECT_EQ(image.write(), ImageFromData(image.section));
  }
}

}  // namespace
}  // namespace kvdata
