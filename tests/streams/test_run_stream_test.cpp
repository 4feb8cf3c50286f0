#include <gtest/gtest.h>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::full_test_run;
using testing::LogCapture;
using testing::stream_of;
using testing::streams;

constexpr auto kTo = eStreamDirection::ToStream;
constexpr auto kFrom = eStreamDirection::FromStream;

// One or two series (the images: images_test.cpp); a record read replaces
// the old one as a whole (the rest: tests/data/cut-streams.txt).
TEST(TestRunStream, OneOrTwoSeriesReadBack) {
  for (const bool two : {false, true}) {
    ByteArray stream =
        stream_of(ImageFromData(two ? "test run record, two series" : "test run record"));
    tTestRun1 back = full_test_run(!two);
    Long pos = 0;
    ASSERT_TRUE(streams().Stream_TestRun(kFrom, stream, pos, back));
    EXPECT_EQ(pos, static_cast<Long>(stream.size()));
    tTestRun1 expected = full_test_run(two);
    expected.LightLevels.LightLevels = {};  // they do not travel
    EXPECT_EQ(back, expected);
  }
}

TEST(TestRunStream, WriterRefusesSeriesBeyondTheSixteenBitCounter) {
  LogCapture log;
  ByteArray stream(0, -1);
  Long pos = 0;
  tTestRun1 tr = full_test_run(true);
  tr.IIA.Measurements(2).Tiles.redim(1, 32768);
  EXPECT_FALSE(streams().Stream_TestRun(kTo, stream, pos, tr));
  tr.IIA.Measurements(2).Tiles.redim(40000, 40001);
  EXPECT_FALSE(streams().Stream_TestRun(kTo, stream, pos, tr));
  EXPECT_EQ(stream.ubound(), -1);  // refused before the first byte
  EXPECT_EQ(pos, 0);
  tr.IIA.Measurements(2).Tiles.redim(32767, 32767);  // the last index an Integer holds
  EXPECT_TRUE(streams().Stream_TestRun(kTo, stream, pos, tr));
  // The second series is not checked when only one travels.
  tr.IIA.Measurements(2).Tiles.redim(40000, 40001);
  tr.IIA.Has2Measurement = false;
  EXPECT_TRUE(streams().Stream_TestRun(kTo, stream, pos, tr));
  ByteArray none;
  pos = 0;
  EXPECT_FALSE(streams().Stream_TestRun(kTo, none, pos, tr));
  EXPECT_EQ(log.entries.size(), 1u);
}

}  // namespace
}  // namespace kvdata
