#include "kvdata/objects/kv_test_run.hpp"

#include <gtest/gtest.h>

#include "kvdata/kvdata.hpp"
#include "support/streams.hpp"

namespace kvdata {
namespace {

TEST(KVTestRun, RecordThatCannotBeWrittenCarriesNoLightLevelData) {
  tTestRun1 record;
  record.IIA.Measurements(1).Tiles.redim(40000, 40000);  // outside the 16-bit tile index
  auto run = KVTestRun::create();
  run->v1TestRun(record);
  run->LightLevelData(u"light");

  ByteArray stream(0, 99);
  for (Byte& b : stream) b = 0xAA;
  Long pos = 10;
  EXPECT_FALSE(run->StreamOut(stream, pos));
  EXPECT_EQ(pos, 14);  // the version only
  EXPECT_EQ(stream.ubound(), 14);
  EXPECT_EQ(testing::slice(stream, 10, 4), (testing::Bytes{0x33, 0x33, 0xB3, 0x3F}));  // stamp 1.4
  EXPECT_EQ(stream(9), 0xAA);
  EXPECT_EQ(stream(14), 0xAA);  // the spare byte is never written
  EXPECT_EQ(run->StreamLen(), 4);
}

TEST(KVTestRun, TheRightsNumberIsNotTheRecords) {
  auto run = KVTestRun::create();
  query<IKVSecurity>(run)->UserNumber(42);
  EXPECT_EQ(run->v1TestRun().UserNumber, 0);  // the rights' number is not the record's
}

}  // namespace
}  // namespace kvdata
