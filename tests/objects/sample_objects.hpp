/*
 * Builds the named sample objects that the stream tests encode. sample_object compares the name
 * against each entry of kSampleObjects in turn. It builds a fresh object through the public
 * setters on every call, so each caller gets its own copy to change. tolerance() is the helper
 * shared by the tolerance samples and the set's members.
 */
#pragma once
// Sample objects of the classes that stream into a caller's array, by the
// name of their image in tests/data/object-images.txt: the image tests check
// what each writes, the array-sizing tests where it writes it.
//
//   auto set = kvdata::testing::sample_object("tolerance set");

#include <memory>
#include <string>

#include "kvdata/kvdata.hpp"

namespace kvdata::testing {

// An empty name leaves TolName as create() made it instead of setting it to empty.
inline std::shared_ptr<KVTolerance> tolerance(Long id, const String& name = {}) {
  auto tol = KVTolerance::create();
  tol->ID(id);
  if (!name.empty()) tol->TolName(name);
  return tol;
}

// Each of these eight names is handled by sample_object below.
inline const char* const kSampleObjects[] = {"tolerance",     "new tolerance", "user",
                                             "tolerance set", "new profile",   "tile",
                                             "tile set",      "calibration"};

inline std::shared_ptr<IKVStream> sample_object(const std::string& name) {
  if (name == "tolerance") {  // 5, "dE", "Max", -1.5, 0.5, 1.0, 2.0
    auto tol = tolerance(5, u"dE");
    tol->Description(u"Max");
    tol->Misc(u"");
    tol->MinFail(-1.5);
    tol->MinWarn(0.5);
    tol->MaxWarn(1.0);
    tol->MaxFail(2.0);
    return tol;
  }
  if (name == "user") {
    auto user = KVUser::create();
    // LastName is 60 units, longer than the 50 that kv_user_test reads back, and FirstName keeps
    // its trailing blanks for the trim check.
    user->v1User(
        tUser{u"ABCD", 0x01020304, String(60, u'L'), u"Ann  ", u"pw", u"a@b.c", -2, u"", u""});
    return user;
  }
  if (name == "tolerance set") {
    auto set = KVTolSet::create();
    set->ID(7);
    set->InstTypeID(3);
    set->CreateDate(Date{2.0});
    set->Description(Variant(u"Set"));
    set->Add(tolerance(5, u"A"), u"5");
    set->Add(tolerance(9, u"B"), u"9");
    return set;
  }
  if (name == "tile") {
    auto tile = KVTile::create();
    tile->ColorName(u"  Red");
    tile->ColorRGB(0x00112233);
    tile->TempCompWL(1, 1.0);
    tile->TempCompWL(40, -2.5);
    return tile;
  }
  if (name == "tile set") {
    // Only tiles 1 and 13 carry data; the other eleven elements stay default.
    tTileSet r{u"TS-042", Array<tTileDef>(1, 13)};
    r.Tiles(1) = tTileDef{u"Tile B", 1000, {}};
    r.Tiles(1).TempComp.Data(1) = 1.5f;
    r.Tiles(1).TempComp.Data(40) = -1.5f;
    r.Tiles(13).ColorRGB = 13000;
    auto set = KVTileSet::create();
    set->v1TileSet(r);
    return set;
  }
  if (name == "calibration") {
    auto cal = KVCalibration::create();
    cal->TSN(u"AB");
    cal->DateCertified(Date{45000.5});
    cal->TempCalibrated(23.5f);
    // Each Tiles(n) hands out a tile that writes its SCWL value back into cal.
    cal->Tiles(1)->SCWL(eSC::SCE, 1, 1.0);
    cal->Tiles(13)->SCWL(eSC::SCI, 40, 87.5);
    cal->Tiles(2)->SCWL(eSC::SCI, 1, -2.5);
    return cal;
  }
  if (name == "new tolerance") return KVTolerance::create();
  if (name == "new profile") return KVProfile::create();
  // Unknown names give nullptr, not an error.
  return nullptr;
}

}  // namespace kvdata::testing
