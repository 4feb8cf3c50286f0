// Every [section] of tests/data/object-images.txt against the bytes its
// builder below writes from Position 0 (without an object's spare byte).
// Array sizing: stream_out_test.cpp; reading back: tests/data/cut-streams.txt.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::encoding;

// A record block written into an array of exactly its size.
template <class R>
Bytes block(bool (Streams::*fn)(const eStreamDirection&, ByteArray&, Long&, R&), R r, Long room) {
  ByteArray s(0, room - 1);
  Long p = 0;
  EXPECT_TRUE((Streams::instance().*fn)(eStreamDirection::ToStream, s, p, r));
  EXPECT_EQ(p, room);
  return testing::contents(s);
}

// Records written from Position 0 into an array without room: it grows to
// end exactly at the last value.
template <class... R>
Bytes grown(bool (Streams::*fn)(const eStreamDirection&, ByteArray&, Long&, R&...), R... r) {
  ByteArray s(0, -1);
  Long p = 0;
  EXPECT_TRUE((Streams::instance().*fn)(eStreamDirection::ToStream, s, p, r...));
  EXPECT_EQ(p, static_cast<Long>(s.size()));
  EXPECT_EQ(s.lbound(), 0);
  return testing::contents(s);
}

std::shared_ptr<KVTolerance> tolerance(Long id, const String& name) {
  auto tol = KVTolerance::create();
  tol->ID(id);
  tol->TolName(name);
  return tol;
}

const struct {
  const char* section;
  std::function<Bytes()> write;
} kImages[] = {
    {"tolerance",
     [] {
       auto tol = tolerance(5, u"dE");
       tol->Description(u"Max");
       tol->Misc(u"");
       tol->MinFail(-1.5);
       tol->MinWarn(0.5);
       tol->MaxWarn(1.0);
       tol->MaxFail(2.0);
       return encoding(*tol);
     }},
    {"new tolerance", [] { return encoding(*KVTolerance::create()); }},
    {"user",
     [] {
       auto user = KVUser::create();
       user->v1User(
           tUser{u"ABCD", 0x01020304, String(60, u'L'), u"Ann  ", u"pw", u"a@b.c", -2, u"", u""});
       return encoding(*user);
     }},
    {"tolerance set",
     [] {
       auto set = KVTolSet::create();
       set->ID(7);
       set->InstTypeID(3);
       set->CreateDate(Date{2.0});
       set->Description(Variant(u"Set"));
       set->Add(tolerance(5, u"A"), u"5");
       set->Add(tolerance(9, u"B"), u"9");
       return encoding(*set);
     }},
    {"new profile", [] { return encoding(*KVProfile::create()); }},
    {"tile",
     [] {
       auto tile = KVTile::create();
       tile->ColorName(u"  Red");
       tile->ColorRGB(0x00112233);
       tile->TempCompWL(1, 1.0);
       tile->TempCompWL(40, -2.5);
       return encoding(*tile);
     }},
    {"tile set",
     [] {
       tTileSet r;
       r.TSN = u"TS-042";
       r.Tiles.redim(1, 13);
       r.Tiles(1) = tTileDef{u"Tile B", 1000, {}};
       r.Tiles(1).TempComp.Data(1) = 1.5f;
       r.Tiles(1).TempComp.Data(40) = -1.5f;
       r.Tiles(13).ColorRGB = 13000;
       auto set = KVTileSet::create();
       set->v1TileSet(r);
       return encoding(*set);
     }},
    {"calibration",
     [] {
       auto cal = KVCalibration::create();
       cal->TSN(u"AB");
       cal->DateCertified(Date{45000.5});
       cal->TempCalibrated(23.5f);
       cal->Tiles(1)->SCWL(eSC::SCE, 1, 1.0);
       cal->Tiles(13)->SCWL(eSC::SCI, 40, 87.5);
       cal->Tiles(2)->SCWL(eSC::SCI, 1, -2.5);
       return encoding(*cal);
     }},
    // Texts longer than their field are cut, shorter ones padded; Disabled
    // is not in the block.
    {"user block", [] { return block(&Streams::Stream_User, testing::user(), 261); }},
    {"station",
     [] {
       return block(&Streams::Stream_Station, tStation{u"{0A1B}", u"Lab 2", u""}, 23);
     }},
    {"organization block",
     [] { return block(&Streams::Stream_Organization, testing::organization(), 133); }},
    {"sc pair", [] { return grown(&Streams::Stream_SCPair, testing::sc_pair(3)); }},
    // Tiles 0 to 12 travel as 13, one after another.
    {"tile set record",
     [] {
       return grown(&Streams::Stream_TileSetCalibration, testing::tile_set(0, 12),
                    testing::calibration(0, 12));
     }},
    {"profile record", [] { return grown(&Streams::Stream_Profile, testing::profile()); }},
    {"test run record",
     [] { return grown(&Streams::Stream_TestRun, testing::full_test_run(false)); }},
    {"test run record, two series",
     [] { return grown(&Streams::Stream_TestRun, testing::full_test_run(true)); }},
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
  for (const auto& image : kImages) {
    SCOPED_TRACE(image.section);
    EXPECT_EQ(image.write(), ImageFromData(image.section));
  }
}

}  // namespace
}  // namespace kvdata
