/*
 * Checks KVCalibration against the record it holds. TSN is kept at 8 units, and a tile handed out
 * by Tiles(i) writes back into slot i of the record. Out-of-range tiles and bands leave the stored
 * bytes alone, while foreign or null tiles and a record with the wrong bounds raise error numbers.
 * encoding() of the object serves as the before-and-after image whenever a check needs nothing to
 * have changed.
 */
#include "kvdata/objects/kv_calibration.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "kvdata/objects/kv_cal_tile.hpp"
#include "support/error_number.hpp"
#include "support/streams.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::encoding;
using testing::error_number;

// An IKVCalTile that is not a KVCalTile.
class ForeignCalTile : public IKVCalTile {
 protected:
  // Fixed answers and setters that do nothing, enough to hand Tiles(i, tile) an IKVCalTile that is
  // not a KVCalTile.
  Integer IKVCalTile_Order() const override { return 1; }
  void IKVCalTile_Order(Integer) override {}
  Double IKVCalTile_SCWL(const eSC&, const Integer&) const override { return 1.0; }
  void IKVCalTile_SCWL(const eSC&, const Integer&, const Double&) override {}
};

// Sets only the first band of SCE and the last band of SCI, leaving every other band at its
// default.
tSCPair pair_with(Single sce_first, Single sci_last) {
  tSCPair pair;
  pair.Spectrum(eSC::SCE).Data(1) = sce_first;
  pair.Spectrum(eSC::SCI).Data(40) = sci_last;
  return pair;
}

// Slots 1 to 13 get pair_with(i, -i), e.g. slot 3 holds SCE band 1 = 3 and SCI band 40 = -3, so
// every slot differs.
tTileSetCalibration filled_record() {
  tTileSetCalibration record{u"TS-042", Date{45000.5}, 23.5f, Array<tSCPair>(1, 13)};
  for (Long i = 1; i <= 13; ++i)
    record.Tiles(i) = pair_with(static_cast<Single>(i), static_cast<Single>(-i));
  return record;
}

TEST(KVCalibration, TsnIsEightUnitsCutOrPadded) {
  auto cal = KVCalibration::create();
  // Ten units are cut to the first eight; further down, two units are padded with six blanks.
  cal->TSN(u"1234567890");
  EXPECT_EQ(cal->TSN(), u"12345678");
  cal->TSN(u"AB");
  EXPECT_EQ(cal->TSN(), u"AB      ");
  EXPECT_EQ(cal->ID().get<String>(), u"AB      ");
  // v1Calibration hands back TSN without the padding.
  EXPECT_EQ(cal->v1Calibration().TSN, u"AB");
  EXPECT_EQ(cal->TSN(), u"AB      ");  // the get above trims a copy only
}

TEST(KVCalibration, TilesAreWrittenBackAtTheirOrder) {
  auto cal = KVCalibration::create();
  cal->v1Calibration(filled_record());
  const tTileSetCalibration before = cal->v1Calibration();
  EXPECT_EQ(before, filled_record());

  auto third = cal->Tiles(3);
  EXPECT_EQ(third->Order(), 3);
  EXPECT_EQ(third->SCWL(eSC::SCE, 1), 3.0);
  EXPECT_EQ(third->SCWL(eSC::SCI, 40), -3.0);
  // A write through the tile lands in slot 3 of the record at once, with no separate store call.
  third->SCWL(eSC::SCE, 2, 0.5);
  tTileSetCalibration expected = before;
  expected.Tiles(3).Spectrum(eSC::SCE).Data(2) = 0.5f;
  EXPECT_EQ(cal->v1Calibration(), expected);

  // Changing Order copies the tile to the new slot; the old slot keeps its data.
  third->Order(5);
  expected.Tiles(5) = expected.Tiles(3);
  EXPECT_EQ(cal->v1Calibration(), expected);
  // After the move the tile writes to slot 5: clearing it empties slot 5, while slot 3 keeps SCE
  // band 2 = 0.5.
  query<KVCalTile>(third)->v1Tile(tSCPair{});
  expected.Tiles(5) = tSCPair{};
  EXPECT_EQ(cal->v1Calibration(), expected);
}

TEST(KVCalibration, OutOfRangeTilesAndBandsChangeNothing) {
  auto cal = KVCalibration::create();
  cal->v1Calibration(filled_record());
  const Bytes before = encoding(*cal);

  // Indices 0, 14 and -1 lie outside 1 to 13: the tile still reports the index as its Order but
  // starts empty, and neither its SCWL setter nor Tiles(idx, tile) changes the record.
  for (const Integer idx : {Integer{0}, Integer{14}, Integer{-1}}) {
    auto tile = cal->Tiles(idx);
    EXPECT_EQ(tile->Order(), idx);
    EXPECT_EQ(query<KVCalTile>(tile)->v1Tile(), tSCPair{});
    tile->SCWL(eSC::SCI, 40, 99.0);
    cal->Tiles(idx, KVCalTile::create());
  }
  auto tile = cal->Tiles(4);
  // Bands 0 and 41 lie outside 1 to 40; writes to them are dropped and reads give 0.0.
  tile->SCWL(eSC::SCE, 0, 5.0);
  tile->SCWL(eSC::SCE, 41, 5.0);
  EXPECT_EQ(tile->SCWL(eSC::SCE, 0), 0.0);
  EXPECT_EQ(tile->SCWL(static_cast<eSC>(2), 41), 0.0);  // band out of range: no error
  EXPECT_EQ(encoding(*cal), before);

  // A band in range with a spectrum index other than SCE or SCI: error 9, nothing stored.
  EXPECT_EQ(error_number([&] { (void)tile->SCWL(static_cast<eSC>(2), 1); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { tile->SCWL(static_cast<eSC>(-1), 1, 5.0); }), kSubscriptOutOfRange);
  EXPECT_EQ(query<KVCalTile>(tile)->v1Tile(), filled_record().Tiles(4));
  EXPECT_EQ(encoding(*cal), before);
}

TEST(KVCalibration, CalibrationErrors) {
  auto cal = KVCalibration::create();
  cal->v1Calibration(filled_record());
  const Bytes before = encoding(*cal);

  // A tile that is not a KVCalTile raises kTypeMismatch even at index 20, which is out of range,
  // and a null tile raises kObjectNotSet; neither changes the bytes.
  auto foreign = std::make_shared<ForeignCalTile>();
  EXPECT_EQ(error_number([&] { cal->Tiles(3, foreign); }), kTypeMismatch);
  EXPECT_EQ(error_number([&] { cal->Tiles(20, foreign); }), kTypeMismatch);
  EXPECT_EQ(error_number([&] { cal->Tiles(3, nullptr); }), kObjectNotSet);
  EXPECT_EQ(encoding(*cal), before);

  // Tiles bounds 0 to 12: TSN, date, temperature and slots 1 to 12 are copied, then error 9.
  tTileSetCalibration shifted;
  shifted.TSN = u"NEW";
  shifted.Certified = Date{1.25};
  shifted.TempCalibrated = -4.0f;
  // Bounds 0 to 12 hold 13 slots, but not at the 1 to 13 the object uses.
  shifted.Tiles.redim(0, 12);
  for (Long i = 0; i <= 12; ++i) shifted.Tiles(i) = pair_with(100.0f + static_cast<Single>(i), 0);
  EXPECT_EQ(error_number([&] { cal->v1Calibration(shifted); }), kSubscriptOutOfRange);
  const tTileSetCalibration after = cal->v1Calibration();
  EXPECT_EQ(after.TSN, u"NEW");
  EXPECT_EQ(after.Certified, Date{1.25});
  EXPECT_EQ(after.TempCalibrated, -4.0f);
  // Slot 12 now holds shifted slot 12, with SCE band 1 = 112, while slot 13 keeps filled_record's
  // values because shifted has no slot 13.
  EXPECT_EQ(after.Tiles(12), shifted.Tiles(12));
  EXPECT_EQ(after.Tiles(13), filled_record().Tiles(13));
}

}  // namespace
}  // namespace kvdata
