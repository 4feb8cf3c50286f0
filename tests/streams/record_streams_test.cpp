/*
 * Checks the record streamers of Streams at their edges. The cases are a direction other than
 * ToStream or FromStream, writing past a stream's end, tile renumbering on reading, and the checks
 * a writer makes before its first byte. Each call takes a direction, a stream, a Position it
 * advances, and the record. It returns false where it does nothing or refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::calibration;
using testing::contents;
using testing::LogCapture;
using testing::profile;
using testing::sc_pair;
using testing::stream_of;
using testing::streams;
using testing::tile_set;
using Bytes = std::vector<Byte>;

constexpr auto kTo = eStreamDirection::ToStream;
constexpr auto kFrom = eStreamDirection::FromStream;

TEST(Streams, AnyOtherDirectionDoesNothing) {
  LogCapture log;
  // Direction 2, and -1 for the organization call, name neither direction. Every call returns
  // false and leaves the stream, Position, the SC pair and the log as they were.
  const auto other = static_cast<eStreamDirection>(2);
  ByteArray stream = stream_of({9, 9});
  const ByteArray before = stream;
  Long pos = 0;
  tSCPair pair = sc_pair(1);
  tTileSet ts;
  tTileSetCalibration tsc;
  tOVProfile pro;
  tStation st;
  tTestRun1 tr;
  tUser user;
  tOrganization org;
  EXPECT_FALSE(streams().Stream_SCPair(other, stream, pos, pair));
  EXPECT_FALSE(streams().Stream_TileSetCalibration(other, stream, pos, ts, tsc));
  EXPECT_FALSE(streams().Stream_Profile(other, stream, pos, pro));
  EXPECT_FALSE(streams().Stream_Station(other, stream, pos, st));
  EXPECT_FALSE(streams().Stream_TestRun(other, stream, pos, tr));
  EXPECT_FALSE(streams().Stream_User(other, stream, pos, user));
  EXPECT_FALSE(streams().Stream_Organization(static_cast<eStreamDirection>(-1), stream, pos, org));
  EXPECT_EQ(stream, before);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(pair, sc_pair(1));
  EXPECT_TRUE(log.entries.empty());
}

TEST(Streams, SCPairWriterGrowsTheStreamAsItsValuesOneByOneWould) {
  LogCapture log;
  const tSCPair pair = sc_pair(3);
  const Bytes image = ImageFromData("sc pair");

  // A loaded stream (lower bound 1) written past its end: it grows to end
  // exactly at the last value, lower bound kept, the gap zero.
  ByteArray loaded = stream_of({0xAA, 0xBB}, 1);
  // Position 5 lies two past the upper bound 2. The pair's 320 bytes run from 5 to 324, so
  // Position ends at 325 and bytes 3 and 4 are zero.
  Long pos = 5;
  tSCPair copy = pair;
  ASSERT_TRUE(streams().Stream_SCPair(kTo, loaded, pos, copy));
  EXPECT_EQ(pos, 325);
  EXPECT_EQ(loaded.lbound(), 1);
  EXPECT_EQ(loaded.ubound(), 324);
  Bytes want{0xAA, 0xBB, 0x00, 0x00};
  want.insert(want.end(), image.begin(), image.end());
  EXPECT_EQ(contents(loaded), want);
  EXPECT_TRUE(log.entries.empty());
}

// Tiles 0 to 12 (the image: images_test.cpp) come back as 1 to 13.
TEST(Streams, TileSetWithCalibrationAtBoundsZeroToTwelveReadsBackAsOneToThirteen) {
  const tTileSet ts = tile_set(0, 12);
  const tTileSetCalibration tsc = calibration(0, 12);
  // The stream holds exactly one record read from 0, so Position ends at its size.
  ByteArray stream = stream_of(ImageFromData("tile set record"));
  tTileSet ts_back;
  tTileSetCalibration tsc_back;
  Long pos = 0;
  ASSERT_TRUE(streams().Stream_TileSetCalibration(kFrom, stream, pos, ts_back, tsc_back));
  EXPECT_EQ(pos, static_cast<Long>(stream.size()));
  // The reader gives both tile arrays lower bound 1 whatever bounds were written, so tile i read
  // back is tile i - 1 as written.
  EXPECT_EQ(ts_back.Tiles.lbound(), 1);
  EXPECT_EQ(tsc_back.Tiles.lbound(), 1);
  tTileSet ts_renumbered{ts.TSN, Array<tTileDef>(1, 13)};
  // Copying tsc keeps TSN, Certified and TempCalibrated; only the tiles move up by one.
  tTileSetCalibration tsc_renumbered = tsc;
  tsc_renumbered.Tiles.redim(1, 13);
  for (Long i = 1; i <= 13; ++i) {
    ts_renumbered.Tiles(i) = ts.Tiles(i - 1);
    tsc_renumbered.Tiles(i) = tsc.Tiles(i - 1);
  }
  EXPECT_EQ(ts_back, ts_renumbered);
  EXPECT_EQ(tsc_back, tsc_renumbered);
}

TEST(Streams, TileSetWriterRefusesBeforeWritingAnything) {
  LogCapture log;
  ByteArray stream = stream_of({7});
  Long pos = 1;
  // Each refused call must leave the one-byte stream and Position 1 as they were; the lambda
  // reports whether the call failed.
  auto refused = [&](tTileSet ts, tTileSetCalibration tsc) {
    const bool result = streams().Stream_TileSetCalibration(kTo, stream, pos, ts, tsc);
    EXPECT_EQ(contents(stream), Bytes{7});
    EXPECT_EQ(pos, 1);
    return !result;
  };
  // TSNs that differ only in letter case do not match.
  EXPECT_TRUE(refused(tile_set(0, 12, u"TS-7"), calibration(0, 12, u"ts-7")));  // letter case
  EXPECT_TRUE(refused(tTileSet{u"TS-7", {}}, calibration(0, 12)));              // no bounds
  EXPECT_TRUE(refused(tile_set(0, 12), calibration(0, 11)));                    // index 12 missing
  EXPECT_TRUE(refused(tile_set(0, 12), tTileSetCalibration{u"TS-7", {}, 0, {}}));
  EXPECT_TRUE(refused(tile_set(0, 254), calibration(0, 254)));  // 255 tiles: unreadable
  EXPECT_TRUE(refused(tile_set(1, 255), calibration(1, 255)));  // beyond the 8-bit counter
  // Lower bound -1 is refused, though the tile count, 5, is small.
  EXPECT_TRUE(refused(tile_set(-1, 3), calibration(-1, 3)));
  EXPECT_TRUE(refused(tile_set(5, 4), calibration(5, 4)));  // no tiles: unreadable
  tTileSet two_ranks{u"TS-7", Array<tTileDef>({{1, 2}, {1, 2}})};
  EXPECT_TRUE(refused(two_ranks, calibration(1, 2)));
  EXPECT_TRUE(log.entries.empty());

  // The limits themselves are accepted.
  tTileSet largest = tile_set(1, 254);
  tTileSetCalibration largest_calibration = calibration(1, 254);
  EXPECT_TRUE(streams().Stream_TileSetCalibration(kTo, stream, pos, largest, largest_calibration));
}

TEST(Streams, ProfileWriterNeedsItsTables) {
  // Bounds 0 to -1 give a stream that has bounds but no elements.
  ByteArray stream(0, -1);
  Long pos = 0;
  tOVProfile pro = profile();
  // ProfileData must hold the tables themselves. An empty Variant and a Variant holding only the
  // table type's name are both refused. Neither call touches the stream or Position.
  pro.ProfileData = Variant();
  EXPECT_FALSE(streams().Stream_Profile(kTo, stream, pos, pro));
  pro.ProfileData = Variant(String(u"tOVProfileDataV1"));
  EXPECT_FALSE(streams().Stream_Profile(kTo, stream, pos, pro));
  EXPECT_EQ(stream.ubound(), -1);
  EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace kvdata
