/*
 * Checks the fixed-size user and organization blocks of Streams. Each call writes or reads one
 * block at Position and advances it by the block size: 261 bytes for a user, 133 for an
 * organization. The stream is never resized. Texts are cut or padded to their field widths on the
 * way out and trimmed of blanks on the way back. A stream shorter than a block gets only the bytes
 * that fit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kvdata/kvdata.hpp"
#include "objects/expected_bytes.hpp"
#include "streams/stream_test_support.hpp"

namespace kvdata {
namespace {

using testing::contents;
using testing::LogCapture;
using testing::organization;
using testing::streams;
using testing::user;
using Bytes = std::vector<Byte>;

constexpr auto kTo = eStreamDirection::ToStream;
constexpr auto kFrom = eStreamDirection::FromStream;

TEST(RecordBlocks, UserIsTheFirst261BytesOfItsFlatImage) {
  tUser u = user();
  ByteArray stream(0, 299);
  Long pos = 10;
  ASSERT_TRUE(streams().Stream_User(kTo, stream, pos, u));
  // 10 + 261 = 271: Position moves past the whole block.
  EXPECT_EQ(pos, 271);
  EXPECT_EQ(stream.ubound(), 299);  // blocks never grow or shrink the stream

  tUser back;
  pos = 10;
  ASSERT_TRUE(streams().Stream_User(kFrom, stream, pos, back));
  EXPECT_EQ(pos, 271);
  // Each text comes back at its field width: USERID is cut to 8 units, FirstName's 31 units to 30
  // and RoleCode to 1. LastName's padding is trimmed off again, so it equals the original.
  tUser want = u;
  want.USERID = u"ABCDEFGH";
  want.FirstName = u"Bartholomew-Maximilian-Johanne";
  want.RoleCode = u"A";
  want.Disabled = String(1, u'\0');  // Disabled does not travel
  EXPECT_EQ(back, want);
}

TEST(RecordBlocks, BlockTextsAreAnyCodeUnitsTrimmedOfBlanksOnly) {
  // UTF-16 units travel as they are, lone surrogates and NULs included.
  tUser u;
  // The two leading blanks come back removed, while the ideograph and the lone surrogate after
  // them are kept.
  u.USERID = u"  \u65E5\xD800";
  u.LastName = String(u"a\0b\U0001F600", 5);
  for (const String role : {u"\u00E9", u"\u0141"}) {  // only the low byte travels
    u.RoleCode = role;
    ByteArray stream(0, 260);
    Long pos = 0;
    ASSERT_TRUE(streams().Stream_User(kTo, stream, pos, u));
    tUser back;
    pos = 0;
    ASSERT_TRUE(streams().Stream_User(kFrom, stream, pos, back));
    EXPECT_EQ(back.USERID, u"\u65E5\xD800");
    EXPECT_EQ(back.LastName, u.LastName);
    // 0x00E9 keeps its low byte 0xE9; 0x0141 comes back as 0x41, the letter A.
    EXPECT_EQ(back.RoleCode, String(1, static_cast<char16_t>(role[0] & 0xFF)));
    EXPECT_EQ(back.FirstName, u"");
  }
  tOrganization org{1, u"\u30E9\u30DC", 0, 0, u"\xDFFF", u"\u2713"};
  // Bounds 0 to 132 hold 133 bytes, exactly one organization block, just as 0 to 260 holds one
  // user block.
  ByteArray o(0, 132);
  Long pos = 0;
  ASSERT_TRUE(streams().Stream_Organization(kTo, o, pos, org));
  tOrganization org_back;
  pos = 0;
  ASSERT_TRUE(streams().Stream_Organization(kFrom, o, pos, org_back));
  EXPECT_EQ(org_back, org);
}

// A block in a stream too short for it: what fits is written, Position goes
// to the block's end, and nothing is logged (blocks do not go through the codec).
TEST(RecordBlocks, BlocksInAShortStreamWriteWhatFits) {
  LogCapture log;
  tUser u = user();
  tOrganization org = organization();
  ByteArray user_stream(0, 99), org_stream(0, 49), none;
  Long user_pos = 0, org_pos = 0, pos = 0;
  EXPECT_FALSE(streams().Stream_User(kTo, user_stream, user_pos, u));
  EXPECT_FALSE(streams().Stream_Organization(kTo, org_stream, org_pos, org));
  // Position ends one past the stream's upper bound: 99 + 1 = 100 and 49 + 1 = 50.
  EXPECT_EQ(user_pos, 100);
  EXPECT_EQ(org_pos, 50);
  EXPECT_EQ(contents(user_stream), testing::prefix(ImageFromData("user block"), 100));
  EXPECT_EQ(contents(org_stream), testing::prefix(ImageFromData("organization block"), 50));
  // A stream without bounds takes nothing: the call fails, the stream stays unbounded and Position
  // stays at 0.
  EXPECT_FALSE(streams().Stream_User(kTo, none, pos, u));
  EXPECT_FALSE(none.has_bounds());
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(log.entries.empty());
}

TEST(RecordBlocks, OrganizationIs133Bytes) {
  tOrganization org = organization();
  // Bounds 0 to 265 hold two blocks back to back. StreamOrgTo and Stream_Organization with
  // ToStream write the same image.
  ByteArray stream(0, 2 * 133 - 1);
  Long pos = 0;
  ASSERT_TRUE(streams().StreamOrgTo(org, stream, pos));
  EXPECT_EQ(pos, 133);
  ASSERT_TRUE(streams().Stream_Organization(kTo, stream, pos, org));
  EXPECT_EQ(pos, 266);
  const Bytes image = ImageFromData("organization block");
  EXPECT_EQ(contents(stream), testing::cat({image, image}));

  // The reader ignores the three trailing bytes.
  stream(130) = 0xAA;
  // Together with the 0xAA at 130, both changed bytes fall in the first block's last three bytes,
  // 130 to 132.
  stream(132) = 0xBB;
  tOrganization back;
  pos = 0;
  ASSERT_TRUE(streams().StreamOrgFrom(back, stream, pos));
  EXPECT_EQ(pos, 133);
  // The 60-unit name comes back cut to 50 units, which end in a blank after "Northern". That blank
  // is trimmed, leaving 49.
  EXPECT_EQ(back, (tOrganization{7, u"Kelvanto Calibration Laboratories of the Northern", 1, -1,
                                 u"KL", u"Y"}));
  tOrganization again;
  // Position is 133 here, so this reads the untouched second block, which equals the first.
  ASSERT_TRUE(streams().Stream_Organization(kFrom, stream, pos, again));
  EXPECT_EQ(again, back);
}

}  // namespace
}  // namespace kvdata
