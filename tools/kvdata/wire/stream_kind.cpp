/*
 * Keeps one table of stream kinds and answers every name, lookup and help-text question from it,
 * so a new kind needs only a new row. info and kind_name search by enumerator, parse_kind searches
 * by name, and kind_list and kind_help render the rows in table order.
 */
#include "wire/stream_kind.hpp"

#include <array>

namespace kvdata::cli {
namespace {

// The last field is true for the first eight rows and false for the rest. Row order is the order
// users see in lists and help.
constexpr std::array kKinds = {
    KindInfo{StreamKind::User, "user", "a user object: version stamp and user block", true},
    KindInfo{StreamKind::Tolerance, "tolerance", "a tolerance object: its fixed-size record", true},
    KindInfo{StreamKind::TolSet, "tolset", "a tolerance set: header and member tolerances", true},
    KindInfo{StreamKind::Tile, "tile", "a tile definition: its fixed-size block", true},
    KindInfo{StreamKind::TileSet, "tileset", "a tile set object: TSN and 13 tile blocks", true},
    KindInfo{StreamKind::Calibration, "calibration",
             "a tile set calibration object: its fixed-size block", true},
    KindInfo{StreamKind::Profile, "profile", "an instrument profile: version stamp and tables",
             true},
    KindInfo{StreamKind::TestRun, "testrun",
             "a test run object: version, test run record, light-level data", true},
    KindInfo{StreamKind::SCPair, "scpair", "an SC pair record: SCE and SCI spectra", false},
    KindInfo{StreamKind::TileSetCalibration, "tileset-calibration",
             "a tile set and its calibration records in one stream", false},
    KindInfo{StreamKind::ProfileRecord, "profile-record", "a profile record with its tables",
             false},
    KindInfo{StreamKind::Station, "station", "a station record", false},
    KindInfo{StreamKind::TestRunRecord, "testrun-record", "a test run record", false},
    KindInfo{StreamKind::UserBlock, "user-block", "a user record's fixed-size block", false},
    KindInfo{StreamKind::Organization, "organization", "an organisation record's fixed-size block",
             false},
};

}  // namespace

std::span<const KindInfo> all_kinds() {
  return kKinds;
}

const KindInfo& info(StreamKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k;
  }
  return kKinds.front();  // unreachable: every enumerator is listed
}

std::string_view kind_name(StreamKind kind) {
  return info(kind).name;
}

std::optional<StreamKind> parse_kind(std::string_view word) {
  for (const auto& k : kKinds) {
    // The match is exact and case-sensitive, so "User" or "tile set" yields nullopt.
    if (k.name == word) return k.kind;
  }
  return std::nullopt;
}

std::string kind_list() {
  std::string out;
  for (const auto& k : kKinds) {
    // A separator goes before every name but the first, giving "user, tolerance, tolset, ...".
    if (!out.empty()) out += ", ";
    out += k.name;
  }
  return out;
}

std::string kind_help() {
  std::string out;
  for (const auto& k : kKinds) {
    std::string line = "  " + std::string(k.name);
    // Padding to 24 characters lines up the summaries, and resize would also cut a longer line.
    // The longest entry, "  tileset-calibration", is only 21 characters.
    line.resize(24, ' ');
    out += line + std::string(k.summary) + "\n";
  }
  return out;
}

}  // namespace kvdata::cli
