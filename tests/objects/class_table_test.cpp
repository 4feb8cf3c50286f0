/*
 * Checks the name-to-class table behind CreateObject. Each name that CreatableClasses lists must
 * appear in kCreatable and create, in either letter case, a new object of the paired type. A
 * sample of those classes is then probed for the interfaces it answers, its identity strings, and
 * its inert database and security members. Interface, facade and malformed names must be refused
 * with kCannotCreateObject. Each test makes its own objects, so the tests share no state and need
 * no order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "kvdata/kvdata.hpp"
#include "support/error_number.hpp"

namespace kvdata {
namespace {

// Every class a client may create by name, with the class the name must give.
struct Creatable {
  std::u16string_view progid;
  std::type_index type;
};

// The final count in the first test catches an entry here that CreatableClasses no longer lists,
// provided the listed names hold no duplicates.
const Creatable kCreatable[] = {
    {u"KVData.ILU_D6510", typeid(ILU_D6510)},
    {u"KVData.KVTile", typeid(KVTile)},
    {u"KVData.KVCalTile", typeid(KVCalTile)},
    {u"KVData.KVUser", typeid(KVUser)},
    {u"KVData.KVTolerance", typeid(KVTolerance)},
    {u"KVData.KVTolSet", typeid(KVTolSet)},
    {u"KVData.KVCalibration", typeid(KVCalibration)},
    {u"KVData.KVTestRunTilesDE", typeid(KVTestRunTilesDE)},
    {u"KVData.KVTileSet", typeid(KVTileSet)},
    {u"KVData.KVProfile", typeid(KVProfile)},
    {u"KVData.DBManager", typeid(DBManager)},
    {u"KVData.KVTestRun", typeid(KVTestRun)},
    {u"KVData.KVTestRunSpreadTestData", typeid(KVTestRunSpreadTestData)},
    {u"KVData.Streams", typeid(Streams)},
};

// The listed names are exactly these, each giving a new object of its own
// class, whatever the letter case.
TEST(ClassTable, EachListedNameGivesANewObjectOfItsOwnClass) {
  // Counted so that, after the loop, a kCreatable entry missing from CreatableClasses shows as a
  // size mismatch.
  std::size_t listed = 0;
  for (const CreatableClass& c : CreatableClasses()) {
    SCOPED_TRACE(to_utf8(c.progid));
    ++listed;
    // Linear search by exact progid; a listed name absent from the table fails the ASSERT_NE
    // below, which ends the whole test.
    const auto* known = std::find_if(std::begin(kCreatable), std::end(kCreatable),
                                     [&](const Creatable& k) { return k.progid == c.progid; });
    ASSERT_NE(known, std::end(kCreatable));
    std::shared_ptr<Object> a;
    std::shared_ptr<Object> b;
    // Both creations run inside error_number, whose result must be 0, so a raised error fails the
    // test instead of escaping it.
    ASSERT_EQ(testing::error_number([&] {
                a = CreateObject(c.progid);
                // The upper-cased progid, e.g. u"KVDATA.ILU_D6510", checks that the lookup ignores
                // letter case.
                b = CreateObject(to_upper(c.progid));
              }),
              0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two calls must give distinct objects, so the factory may not hand out one shared instance.
    EXPECT_NE(a, b);
    // typeid of the dereferenced object gives its dynamic type, so a factory returning a base or
    // sibling class fails here.
    EXPECT_EQ(std::type_index(typeid(*a)), known->type);
    EXPECT_EQ(std::type_index(typeid(*b)), known->type);
  }
  EXPECT_EQ(listed, std::size(kCreatable));
}

// What a new object of each class answers: its interfaces, its identity
// (ObjType and Description; nullptr where it has no IKVObj), and that its
// persistence does nothing and its rights are all refused.
struct Identity {
  std::u16string_view progid;
  const char16_t* obj_type;
  const char16_t* description;
  bool stream;
  bool db;
  bool security;
};

// KVTestRunTilesDE has a database interface but no stream, so its before and after images both
// stay empty and compare equal without any check of its state.
const Identity kIdentities[] = {
    {u"KVData.KVTile", nullptr, nullptr, true, false, false},
    {u"KVData.KVUser", u"User", u"User", true, false, false},
    {u"KVData.KVProfile", u"Profile", u"Profile", true, false, false},
    {u"KVData.KVTolSet", u"TolSet", u"Tolerance Set", true, true, true},
    {u"KVData.KVTestRun", u"TestRun", u"Test Run", true, true, true},
    {u"KVData.KVTestRunTilesDE", u"TestRunTileDEs", u"Test Run Tiles Average DEs", false, true,
     false},
};

TEST(ClassTable, InterfacesIdentityAndInertPersistenceAndRights) {
  for (const Identity& c : kIdentities) {
    SCOPED_TRACE(to_utf8(c.progid));
    const auto obj = CreateObject(c.progid);
    const auto id = query<IKVObj>(obj);
    ASSERT_EQ(id != nullptr, c.obj_type != nullptr);
    if (id) {
      EXPECT_EQ(id->ObjType(), c.obj_type);
      EXPECT_EQ(id->Description(), c.description);
    }
    const auto stream = query<IKVStream>(obj);
    EXPECT_EQ(stream != nullptr, c.stream);
    // IKVProfile must be found on KVData.KVProfile and nowhere else, so the table needs no column
    // for it.
    EXPECT_EQ(query<IKVProfile>(obj) != nullptr, c.progid == u"KVData.KVProfile");
    const auto db = query<IKVDBObject>(obj);
    ASSERT_EQ(db != nullptr, c.db);
    if (db) {
      // ByteArray(0, -1) is empty; StreamOut fills it with the object's image, so a change made by
      // any database call shows as a byte difference.
      ByteArray before(0, -1);
      if (stream) {
        ASSERT_TRUE(stream->StreamOut(before));
      }
      String key = u"SN-1";
      // key is passed as a variable so the test can see that a failing Retrieve leaves it as
      // u"SN-1"; the date goes as a pointer to a Variant holding a Date.
      const Variant date(Date{5.0});
      EXPECT_FALSE(db->Retrieve(key, &date));
      EXPECT_FALSE(db->AddNew());
      EXPECT_FALSE(db->Update());
      EXPECT_FALSE(db->Delete());
      EXPECT_EQ(key, u"SN-1");
      // ErrMsg stays empty, so these failures leave no message.
      EXPECT_EQ(db->ErrMsg(), u"");
      ByteArray after(0, -1);
      if (stream) {
        ASSERT_TRUE(stream->StreamOut(after));
      }
      EXPECT_EQ(after, before);
    }
    const auto sec = query<IKVSecurity>(obj);
    ASSERT_EQ(sec != nullptr, c.security);
    // UserNumber starts at 0 and keeps a value set on it, yet no right is granted whatever the
    // number.
    if (sec) {
      EXPECT_EQ(sec->UserNumber(), 0);
      sec->UserNumber(42);
      EXPECT_EQ(sec->UserNumber(), 42);
      EXPECT_FALSE(sec->CanRead() || sec->CanAdd() || sec->CanUpdate() || sec->CanDelete());
    }
  }
}

TEST(ClassTable, TestRunTilesDECalculatesNothingAndKeepsItsArguments) {
  auto des = query<KVTestRunTilesDE>(CreateObject(u"KVData.KVTestRunTilesDE"));
  String isn = u"SN-1";
  Date date{45000.5};
  // FetchAndCalculateDEs takes its ISN and date as variables, and both must come back unchanged
  // after it answers false.
  EXPECT_FALSE(des->FetchAndCalculateDEs(isn, date));
  EXPECT_EQ(isn, u"SN-1");
  EXPECT_EQ(date, Date{45000.5});
  EXPECT_EQ(des->ID(), Variant(Long{0}));  // a Long 0, not Empty
}

TEST(ClassTable, InterfacesFacadesAndOtherNamesCannotBeCreated) {
  // Refused as they stand: no prefix, empty, blanks at either end, a doubled or missing dot,
  // another prefix, and a plural of a real class.
  std::vector<String> refused = {u"DBManager",         u"KVData.",           u"",
                                 u"KVData.DBManager ", u" KVData.DBManager", u"KVData..DBManager",
                                 u"KVDataDBManager",   u"Other.DBManager",   u"KVData.KVTolSets"};
  for (std::u16string_view name :
       {u"IKVObj",         u"IKVStream",  u"IKVDBObject",  u"IKVSecurity",   u"IKVObjCreator",
        u"IKVTolerance",   u"IKVTolSet",  u"IKVTile",      u"IKVCalTile",    u"IKVTileSet",
        u"IKVCalibration", u"IKVProfile", u"IIlluminant",  u"Organizations", u"Stations",
        u"USers",          u"ServerDB",   u"CalStandards", u"TestRun1",      u"TestRun1Iterator",
        u"Profiles",       u"_Streams"}) {
    // Interface, facade and helper names are refused even with the prefix, so CreateObject reaches
    // only the listed classes.
    refused.push_back(u"KVData." + String(name));
  }
  for (const String& progid : refused) {
    // A name that does create an object gives 0 here and fails the check.
    EXPECT_EQ(testing::error_number([&] { (void)CreateObject(progid); }), kCannotCreateObject)
        << to_utf8(progid);
  }
}

}  // namespace
}  // namespace kvdata
