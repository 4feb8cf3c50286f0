/*
 * Checks KVProfile's stream: a correction set through its setter lands at a fixed offset of the
 * encoding and reads back through StreamIn. The header carries its literals and the ISN ahead of
 * the type name and tables. Table or band indices outside the tables raise kSubscriptOutOfRange
 * and leave the encoding untouched. Offsets in the first test are traced against the "new profile"
 * image, whose empty ISN puts every later field four bytes earlier than in source_profile.
 */
#include "kvdata/objects/kv_profile.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "support/error_number.hpp"
#include "support/streams.hpp"

namespace kvdata {
namespace {

using testing::Bytes;
using testing::encoding;
using testing::error_number;
using testing::prefix;
using testing::stream_of;
using testing::Wire;

constexpr eSC kSCE = eSC::SCE;
constexpr eSC kSCI = eSC::SCI;

// Overwrites consecutive bytes from offset on; at() throws std::out_of_range instead of writing
// past the image, so a wrong offset fails the test.
void patch(Bytes& bytes, std::size_t offset, std::initializer_list<int> values) {
  for (int v : values) bytes.at(offset++) = static_cast<Byte>(v);
}

// The profile whose stream the reading tests decode: ISN "SN-7" puts the
// record's date at 24, Validated at 32, the type name at 33..52, the tables
// at 53..1332 and the band-width values at 1333..1652.
std::shared_ptr<KVProfile> source_profile() {
  auto p = KVProfile::create();
  p->ISN(u"SN-7");
  p->Created(Date{45000.5});
  p->Validated(true);
  p->StartWL(380);
  p->EndWl(730);
  p->Interval(10);
  testing::fill_profile(*p, 0);
  return p;
}

TEST(KVProfile, CorrectionsLandAtTheirPlacesAndComeBack) {
  auto p = KVProfile::create();
  p->WhiteCorrection(kSCI, 40, 2.5f);       // wCal(1) band 40: the 317th group of four
  p->WaveCorrection(kSCE, 1, -1.0f);        // wave(0) band 1: second value of the tables
  p->DarkCorrection(kSCE, 1, 0.25f);        // Dark(0) band 1: fourth value
  p->BandWidthCorrection(kSCE, 1, 1.5f);    // first of the last 320 bytes
  p->BandWidthCorrection(kSCI, 1, 3.0f);    // 160 bytes further on
  p->BandWidthCorrection(kSCI, 40, -4.0f);  // the last four bytes

  // With an empty ISN the tables start at 49, not 53: 1313 = 49 + 316 × 4 opens the 317th group,
  // 1329 = 49 + 1280 opens the band widths, and 1645 holds the last four bytes of a 1649-byte
  // image.
  Bytes expected = ImageFromData("new profile");
  patch(expected, 1313, {0x00, 0x00, 0x20, 0x40});
  patch(expected, 53, {0x00, 0x00, 0x80, 0xBF});
  patch(expected, 61, {0x00, 0x00, 0x80, 0x3E});
  patch(expected, 1329, {0x00, 0x00, 0xC0, 0x3F});
  patch(expected, 1489, {0x00, 0x00, 0x40, 0x40});
  patch(expected, 1645, {0x00, 0x00, 0x80, 0xC0});
  // Only the six patched spans may differ from a new profile, so a setter that touches any other
  // byte fails here.
  EXPECT_EQ(encoding(*p), expected);

  auto fresh = KVProfile::create();
  Long pos = 0;
  EXPECT_TRUE(fresh->StreamIn(stream_of(expected), pos));
  // StreamIn stops exactly at the end of the 1649-byte image.
  EXPECT_EQ(pos, 1649);
  EXPECT_EQ(fresh->WhiteCorrection(kSCI, 40), 2.5f);
  EXPECT_EQ(fresh->WaveCorrection(kSCE, 1), -1.0f);
  EXPECT_EQ(fresh->DarkCorrection(kSCE, 1), 0.25f);
  EXPECT_EQ(fresh->BandWidthCorrection(kSCI, 1), 3.0f);
}

TEST(KVProfile, HeaderLiteralsAndIdentity) {
  auto p = source_profile();
  Wire w;
  // The 33 bytes before the type name are a four-byte stamp, three four-byte fields, the ISN as a
  // four-byte count followed by one byte per unit, Created as eight bytes and the one-byte
  // Validated flag.
  w.raw({0x33, 0x33, 0xB3, 0x3F}).raw({0x7C, 0x01, 0x00, 0x00}).raw({0xDA, 0x02, 0x00, 0x00});
  w.raw({0x0A, 0x00, 0x00, 0x00}).raw({0x04, 0x00, 0x00, 0x00, 'S', 'N', '-', '7'});
  w.raw({0x00, 0x00, 0x00, 0x00, 0x10, 0xF9, 0xE5, 0x40}).raw({0x01});
  const Bytes written = encoding(*p);
  // 1653 = 1649 for an empty ISN plus the four bytes of "SN-7".
  ASSERT_EQ(written.size(), 1653u);
  EXPECT_EQ(prefix(written, 33), w.bytes);
  // The identity reports the ISN as ID and Created as DateCreated, each wrapped in a Variant.
  EXPECT_EQ(p->ID(), Variant(String(u"SN-7")));
  EXPECT_EQ(p->DateCreated(), Variant(Date{45000.5}));
}

TEST(KVProfile, CorrectionIndicesOutsideTheTablesRaiseError9AndChangeNothing) {
  auto p = source_profile();
  const Bytes before = encoding(*p);
  // Values 2 and -1 lie outside eSC, so the set index is checked as well as the band.
  const auto sc2 = static_cast<eSC>(2);
  const auto sc_minus = static_cast<eSC>(-1);
  EXPECT_EQ(error_number([&] { p->WaveCorrection(sc2, 1); }), kSubscriptOutOfRange);
  // Bands run 1 to 40: band 0 is refused here and band 41 below.
  EXPECT_EQ(error_number([&] { p->DarkCorrection(kSCE, 0); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { p->WhiteCorrection(kSCI, 41, 1.0f); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { p->LinearCorrection(sc_minus, 1, 1.0f); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { p->BandWidthCorrection(kSCE, 0, 1.0f); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { p->BandWidthCorrection(sc2, 40); }), kSubscriptOutOfRange);
  EXPECT_EQ(error_number([&] { p->DarkCorrection(sc2, 40, 1.0f); }), kSubscriptOutOfRange);
  // Every refused call, getter or setter, leaves the encoding byte for byte as it was.
  EXPECT_EQ(encoding(*p), before);
  // The filled value still reads back after the refused write to the same table.
  EXPECT_EQ(p->LinearCorrection(kSCI, 40), testing::profile_value(3, 1, 40));
}

}  // namespace
}  // namespace kvdata
