/*
 * Checks DBManager. Its facade accessors cache one object each per manager. Create maps trimmed,
 * case-blind type words to new objects, while TolSet gives the same object for the whole manager.
 * Every database operation answers false without firing DBOpened, and objects a caller keeps
 * outlive the manager. Each test makes its own managers, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "kvdata/kvdata.hpp"

namespace kvdata {
namespace {

TEST(DBManager, FacadesAreCreatedOncePerManager) {
  auto first = DBManager::create();
  auto second = DBManager::create();

  // accessor is a pointer to a member function of DBManager; two calls on one manager must give
  // the same object, while the second manager gets its own.
  const auto check = [&](auto accessor) {
    auto a = ((*first).*accessor)();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(((*first).*accessor)(), a);
    auto b = ((*second).*accessor)();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(((*second).*accessor)(), b);
  };
  // Each check call runs its accessor twice on each manager, so these seven calls make 28 lookups.
  check(&DBManager::DBOrganizations);
  check(&DBManager::DBCalStandards);
  check(&DBManager::DBProfiles);
  check(&DBManager::DBStations);
  check(&DBManager::DBUsers);
  check(&DBManager::DBTestRuns);
  check(&DBManager::DBServerDB);
}

// Each type word, in any case and between blanks, gives a new object of its
// class, except TolSet: one set for each manager. Near misses give nothing.
TEST(DBManager, TypeWordsGiveTheirObjects) {
  const struct {
    String word;
    std::type_index type;
  } words[] = {
      {u"TolSet", typeid(KVTolSet)},           {u"TileSet", typeid(KVTileSet)},
      {u"  tolset ", typeid(KVTolSet)},        {u"tileset", typeid(KVTileSet)},
      {u"TOLSET", typeid(KVTolSet)},           {u" CALIBRATION", typeid(KVCalibration)},
      {u"Calibration", typeid(KVCalibration)}, {u"testruntiledes", typeid(KVTestRunTilesDE)},
      {u"TestRun", typeid(KVTestRun)},         {u"testrun", typeid(KVTestRun)},
      {u"TESTRUN", typeid(KVTestRun)},         {u"  TestRun  ", typeid(KVTestRun)},
  };
  // Trimming covers only the plain space: tab, newline, no-break space and an embedded NUL all
  // make the word miss, and String(u"TolSet\0", 7) keeps that NUL as a seventh unit.
  const String near_misses[] = {
      u"",         u"   ",          u"TestRuns",      u"TestRu",
      u"Test Run", u"TolSets",      u"KVTolSet",      u"TestRunTileDE",
      u"User",     u"Profile",      u"Tolerance",     u"DBManager",
      u"\tTolSet", u"TolSet\n",     u"\u00A0TileSet", String(u"TolSet\0", 7),
      u"TileSet.", u"Calibrations",
  };
  auto manager = DBManager::create();
  for (const String& word : near_misses) {
    EXPECT_EQ(manager->Create(word), nullptr) << to_utf8(word);
  }
  std::shared_ptr<IKVObj> previous, set;
  // The TolSet words sit at positions 0, 2 and 4, never next to each other, so the check against
  // the previous object still holds while they all return one set.
  for (const auto& [word, type] : words) {
    auto obj = manager->Create(word);
    ASSERT_NE(obj, nullptr) << to_utf8(word);
    EXPECT_EQ(std::type_index(typeid(*obj)), type) << to_utf8(word);
    // set captures the first TolSet; every later TolSet word must return that same object and
    // every other word a different one.
    if (!set && type == typeid(KVTolSet)) set = obj;
    EXPECT_EQ(obj == set, type == typeid(KVTolSet)) << to_utf8(word);
    EXPECT_NE(obj, previous) << to_utf8(word);
    previous = obj;
  }
  EXPECT_NE(DBManager::create()->Create(u"TolSet"), set);  // another manager, another set
}

// DBOpened gets one listener; opening under every provider, with and without server details, must
// fail and leave raised at 0.
TEST(DBManager, EveryDatabaseOperationAnswersFailureAndRaisesNoEvent) {
  auto m = DBManager::create();
  int raised = 0;
  m->DBOpened.connect([&raised] { ++raised; });
  for (eDBProviders provider :
       {eDBProviders::SQLOLEDB, eDBProviders::JET40, eDBProviders::ORACLE, eDBProviders::ODBC}) {
    EXPECT_FALSE(m->OpenDB(provider, u"kv"));
    EXPECT_FALSE(m->OpenDB(provider, u"kv", u"srv", u"sa", u"pw", u"{SQL Server}"));
  }
  auto cal = m->DBCalStandards();
  auto pro = m->DBProfiles();
  auto org = m->DBOrganizations();
  auto sta = m->DBStations();
  auto usr = m->DBUsers();
  auto run = m->DBTestRuns();
  auto srv = m->DBServerDB();
  auto cursor = TestRun1Iterator::create();
  tTileSet ts;
  tTileSetCalibration tc;
  tOVProfile op;
  tOrganization o;
  tStation st;
  tUser u;
  tTestRun1 tr;
  Array<String> isns;
  const String s = u"x";
  const Date d{};
  const Long n{1};
  // clang-format off
  const bool answers[] = {
      m->CreateDBJET(u"/tmp/kv.mdb"), m->CreateDBMSSQL(u"srv", u"kv", u"sa", u"pw"),
      m->CreateServerDB(u"Provider=SQLOLEDB"), m->IsOpen(),
      cal->ExistsTileSet(s), cal->ExistsCalibration(s, d), cal->AddNewTileSet(ts),
      cal->RetrieveTileSet(s, ts), cal->DeleteTileSet(s), cal->AddNewCalibration(tc),
      cal->RetrieveCalibration(s, tc, nullptr), cal->DeleteCalibration(s, d),
      pro->ExistsProfile(s), pro->AddNew(op), pro->Retrieve(s, d, op), pro->RetrieveLatest(s, op),
      pro->Delete(s, d), org->Update(o), org->Retrieve(s, o), org->Delete(s), org->AddNew(o),
      sta->AddNew(st), sta->Update(st), sta->Retrieve(s, st), sta->Delete(s),
      usr->ExistsUser(n, s), usr->AddNew(u), usr->Update(u), usr->Retrieve(n, u),
      usr->RetrieveOrgUser(n, s, u), usr->Delete(n, s), run->AddNew(tr), run->Retrieve(s, d, tr),
      run->RetrieveByID(n, tr), run->Delete(s, d), srv->GetUserISNs(n, isns),
      srv->AddNewServerOpLog(s, s, d, s, s, n, true, s), cursor->MoveDirect(d), cursor->MoveNext(),
      cursor->MovePrevious(), cursor->MoveFirst(), cursor->MoveLast()};
  // clang-format on
  for (std::size_t i = 0; i < std::size(answers); ++i)
    EXPECT_FALSE(answers[i]) << "operation " << i;
  EXPECT_EQ(raised, 0);
  // The listener is still connected, so the zero count is not the result of a dropped connection.
  EXPECT_EQ(m->DBOpened.connection_count(), 1u);
}

TEST(DBManager, ReleasedManagerLeavesHeldObjectsUsable) {
  auto manager = DBManager::create();
  // A weak pointer observes whether the manager is freed without keeping it alive.
  std::weak_ptr<DBManager> manager_alive = manager;

  auto users = manager->DBUsers();
  auto set = query<IKVTolSet>(manager->Create(u"TolSet"));
  ASSERT_NE(set, nullptr);
  // Objects the caller does not hold go with the manager.
  std::weak_ptr<Stations> stations = manager->DBStations();
  std::weak_ptr<Organizations> organizations = manager->DBOrganizations();
  // Create(u"TileSet") returns an object the manager keeps no hold on, so with only a weak pointer
  // to it, it is freed at once.
  std::weak_ptr<IKVObj> tile_set = manager->Create(u"TileSet");
  EXPECT_TRUE(tile_set.expired());
  // Stations is still alive here only because the manager holds it.
  EXPECT_FALSE(stations.expired());

  // manager holds the only strong reference, so reset destroys it.
  manager.reset();
  EXPECT_TRUE(manager_alive.expired());
  EXPECT_TRUE(stations.expired());
  EXPECT_TRUE(organizations.expired());

  tUser user;
  user.USERID = u"jdoe";
  const tUser before = user;
  // users outlived the manager; Retrieve still answers false and leaves the record as it was.
  EXPECT_FALSE(users->Retrieve(Long{1}, user));
  EXPECT_EQ(user, before);

  auto tol = KVTolerance::create();
  tol->MaxFail(1.5);
  // The TolSet taken before the release keeps working: Add with key u"5" makes the tolerance found
  // by Item(Long 5), and InstTypeID sets the ID read through IKVObj.
  set->Add(tol, u"5");
  set->InstTypeID(3);
  EXPECT_EQ(set->count(), 1);
  EXPECT_EQ(set->Item(Variant{Long{5}})->MaxFail(), 1.5);
  EXPECT_EQ(query<IKVObj>(set)->ID().to_long(), 3);
}

}  // namespace
}  // namespace kvdata
