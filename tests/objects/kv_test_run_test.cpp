#include "kvdata/objects/kv_test_run.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "kvdata/kvdata.hpp"
#include "support/streams.hpp"

namespace kvdata {
namespace {

using testing::Bytes;

const Bytes kStamp14 = {0x33, 0x33, 0xB3, 0x3F};

std::shared_ptr<KVTestRun> run_with(const tTestRun1& record, const String& light_level_data) {
  auto run = KVTestRun::create();
  run->v1TestRun(record);
  run->LightLevelData(light_level_data);
  return run;
}

TEST(KVTestRun, RecordThatCannotBeWrittenCarriesNoLightLevelData) {
  tTestRun1 record;
  record.IIA.Measurements(1).Tiles.redim(40000, 40000);  // outside the 16-bit tile index
  auto run = run_with(record, u"light");

  ByteArray stream(0, 99);
  for (Byte& b : stream) b = 0xAA;
  Long pos = 10;
  EXPECT_FALSE(run->StreamOut(stream, pos));
  EXPECT_EQ(pos, 14);  // the version only
  EXPECT_EQ(stream.ubound(), 14);
  EXPECT_EQ(testing::slice(stream, 10, 4), kStamp14);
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
