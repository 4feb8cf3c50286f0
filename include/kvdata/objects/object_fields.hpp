#pragma once
// The description of what each streamable object streams: its properties in
// the order a reader shows them, by their interface names, each with the
// type a program exchanges with it and the means to get and set it. A
// property whose type is a record is described further by record_fields.hpp;
// a property that holds other objects (a tolerance set's members) names
// their class.
//
//   kvdata::for_each_property<kvdata::KVTolerance>([&](const auto& p) {
//     std::cout << p.name << '\n';          // ID, TolName, Description, ...
//     auto value = p.get(*tolerance);       // Long, String, Double, ...
//   });

#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "kvdata/foundation/record_fields.hpp"
#include "kvdata/objects/kv_calibration.hpp"
#include "kvdata/objects/kv_profile.hpp"
#include "kvdata/objects/kv_test_run.hpp"
#include "kvdata/objects/kv_tile.hpp"
#include "kvdata/objects/kv_tile_set.hpp"
#include "kvdata/objects/kv_tol_set.hpp"
#include "kvdata/objects/kv_tolerance.hpp"
#include "kvdata/objects/kv_user.hpp"

namespace kvdata {

// A property of type T on objects of interface Object: get(object) gives
// the value, set(object, value) stores it. `Index` is the enumeration that
// names the indices of a fixed-array value (void: plain numbers). `getter`
// and `setter` are the interface's accessor pair or callables.
template <class Object, class T, class Get, class Set, class Index = void>
struct PropertyDescription {
  using object_type = Object;
  using value_type = T;
  using index_type = Index;

  std::string_view name;
  Get getter;
  Set setter;

  T get(const Object& object) const { return std::invoke(getter, object); }
  void set(Object& object, const T& value) const { std::invoke(setter, object, value); }
};

// A property read and written by the interface's accessor pair, typed as
// its getter returns it:
// property<IKVTolerance>("TolName", &IKVTolerance::TolName, &IKVTolerance::TolName).
template <class Object, class Got, class Getter, class Setter, class Taken>
requires std::is_base_of_v<Getter, Object> && std::is_base_of_v<Setter, Object>
constexpr auto property(std::string_view name, Got (Getter::*get)() const,
                        void (Setter::*set)(Taken)) {
  return PropertyDescription<Object, std::remove_cvref_t<Got>, decltype(get), decltype(set)>{
      name, get, set};
}

// A property computed by callables: get(const Object&) and set(Object&, const T&).
template <class T, class Index = void, class Object, class Get, class Set>
constexpr auto computed_property(std::string_view name, Get get, Set set) {
  return PropertyDescription<Object, T, Get, Set, Index>{name, get, set};
}

// A property that holds objects of class Member: members(object) lists
// them, add(object, member) adds one (raising Error when the object refuses
// it, as a repeated key).
template <class Object, class Member, class List, class Add>
struct MembersDescription {
  using object_type = Object;
  using member_class = Member;

  std::string_view name;
  List members;
  Add add;
};

template <class Member, class Object, class List, class Add>
constexpr auto members(std::string_view name, List list, Add add) {
  return MembersDescription<Object, Member, List, Add>{name, list, add};
}

// Specialised for every streamable class: Interface (what the properties
// take) and kProperties. Objects are made with Class::create().
template <class Class>
struct ObjectDescription;

template <class Class>
concept DescribedObject = requires {
  ObjectDescription<Class>::kProperties;
};

// Calls f(description) for every property of Class, in order.
template <DescribedObject Class, class F>
constexpr void for_each_property(F&& f) {
  std::apply([&](const auto&... p) { (f(p), ...); }, ObjectDescription<Class>::kProperties);
}

namespace detail {

// One of the profile's correction tables as a pair of spectra by eSC.
using ProfileTable = FixedArray<tSpectrum, 0, 1>;
using ProfileGetter = Single (IKVProfile::*)(const eSC&, const Long&) const;
using ProfileSetter = void (IKVProfile::*)(const eSC&, const Long&, const Single&);

constexpr auto profile_table(std::string_view name, ProfileGetter get, ProfileSetter set) {
  return computed_property<ProfileTable, eSC, IKVProfile>(
      name,
      [get](const IKVProfile& p) {
        ProfileTable t;
        for (const eSC sc : {eSC::SCE, eSC::SCI}) {
          for (Long band = 1; band <= kBandCount; ++band) t(sc).Data(band) = (p.*get)(sc, band);
        }
        return t;
      },
      [set](IKVProfile& p, const ProfileTable& t) {
        for (const eSC sc : {eSC::SCE, eSC::SCI}) {
          for (Long band = 1; band <= kBandCount; ++band) (p.*set)(sc, band, t(sc).Data(band));
        }
      });
}

}  // namespace detail

template <>
struct ObjectDescription<KVUser> {
  using Interface = KVUser;
  static constexpr auto kProperties =
      std::tuple{property<KVUser>("v1User", &KVUser::v1User, &KVUser::v1User)};
};

template <>
struct ObjectDescription<KVTolerance> {
  using Interface = IKVTolerance;
  using I = IKVTolerance;
  static constexpr auto kProperties =
      std::tuple{property<I>("ID", &I::ID, &I::ID),
                 property<I>("TolName", &I::TolName, &I::TolName),
                 property<I>("Description", &I::Description, &I::Description),
                 property<I>("MinFail", &I::MinFail, &I::MinFail),
                 property<I>("MinWarn", &I::MinWarn, &I::MinWarn),
                 property<I>("MaxWarn", &I::MaxWarn, &I::MaxWarn),
                 property<I>("MaxFail", &I::MaxFail, &I::MaxFail),
                 property<I>("Misc", &I::Misc, &I::Misc)};
};

template <>
struct ObjectDescription<KVTolSet> {
  using Interface = KVTolSet;
  static constexpr auto kProperties = std::tuple{
      property<KVTolSet>("ID", &IKVTolSet::ID, &IKVTolSet::ID),
      property<KVTolSet>("InstTypeID", &IKVTolSet::InstTypeID, &IKVTolSet::InstTypeID),
      property<KVTolSet>("CreateDate", &IKVTolSet::CreateDate, &IKVTolSet::CreateDate),
      // A Variant property that the set keeps as text.
      computed_property<String, void, KVTolSet>(
          "Description",
          [](const KVTolSet& o) {
            return static_cast<const IKVTolSet&>(o).Description().to_string();
          },
          [](KVTolSet& o, const String& v) { static_cast<IKVTolSet&>(o).Description(Variant(v)); }),
      // Members are keyed by their ID, so a repeated ID is refused.
      members<KVTolerance, KVTolSet>(
          "Tolerances",
          [](const KVTolSet& o) {
            return std::vector<std::shared_ptr<IKVTolerance>>(o.begin(), o.end());
          },
          [](KVTolSet& o, const std::shared_ptr<IKVTolerance>& m) {
            o.Add(m, Variant(m->ID()).to_string());
          })};
};

template <>
struct ObjectDescription<KVTile> {
  using Interface = KVTile;
  static constexpr auto kProperties =
      std::tuple{property<KVTile>("v1Tile", &KVTile::v1Tile, &KVTile::v1Tile)};
};

template <>
struct ObjectDescription<KVTileSet> {
  using Interface = KVTileSet;
  static constexpr auto kProperties =
      std::tuple{property<KVTileSet>("v1TileSet", &KVTileSet::v1TileSet, &KVTileSet::v1TileSet)};
};

template <>
struct ObjectDescription<KVCalibration> {
  using Interface = KVCalibration;
  static constexpr auto kProperties = std::tuple{property<KVCalibration>(
      "v1Calibration", &KVCalibration::v1Calibration, &KVCalibration::v1Calibration)};
};

template <>
struct ObjectDescription<KVProfile> {
  using Interface = IKVProfile;
  using I = IKVProfile;
  static constexpr auto kProperties = std::tuple{
      property<I>("ISN", &I::ISN, &I::ISN),
      property<I>("Created", &I::Created, &I::Created),
      property<I>("Validated", &I::Validated, &I::Validated),
      property<I>("StartWL", &I::StartWL, &I::StartWL),
      property<I>("EndWl", &I::EndWl, &I::EndWl),
      property<I>("Interval", &I::Interval, &I::Interval),
      detail::profile_table("WhiteCorrection", &I::WhiteCorrection, &I::WhiteCorrection),
      detail::profile_table("WaveCorrection", &I::WaveCorrection, &I::WaveCorrection),
      detail::profile_table("LinearCorrection", &I::LinearCorrection, &I::LinearCorrection),
      detail::profile_table("DarkCorrection", &I::DarkCorrection, &I::DarkCorrection),
      detail::profile_table("BandWidthCorrection", &I::BandWidthCorrection,
                            &I::BandWidthCorrection)};
};

template <>
struct ObjectDescription<KVTestRun> {
  using Interface = KVTestRun;
  static constexpr auto kProperties = std::tuple{
      property<KVTestRun>("StreamVersion", &KVTestRun::StreamVersion, &KVTestRun::StreamVersion),
      property<KVTestRun>("v1TestRun", &KVTestRun::v1TestRun, &KVTestRun::v1TestRun),
      property<KVTestRun>("LightLevelData", &KVTestRun::LightLevelData,
                          &KVTestRun::LightLevelData)};
};

}  // namespace kvdata
