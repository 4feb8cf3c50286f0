#pragma once
// Test support for the stream tests: sample records with a distinct value in
// every field, their expected images, and the largest allocation made while a
// piece of code runs. Byte builders and log capture: support/streams.hpp.

#include "kvdata/kvdata.hpp"
#include "support/streams.hpp"

namespace kvdata::testing {

inline Streams& streams() {
  return Streams::instance();
}

// A spectrum whose 40 values are distinct and exact: base + band / 4.
inline tSpectrum spectrum(float base) {
  tSpectrum s;
  for (Long band = 1; band <= kBandCount; ++band)
    s.Data(band) = base + static_cast<float>(band) / 4;
  return s;
}
inline tSCPair sc_pair(float base) {
  tSCPair p;
  p.Spectrum(eSC::SCE) = spectrum(base);
  p.Spectrum(eSC::SCI) = spectrum(base + 1000);
  return p;
}
// Sample records with a distinct value in every field.
inline tOVProfileDataV1 profile_tables() {
  tOVProfileDataV1 t;
  for (Long k = 0; k <= 1; ++k) {
    t.wCal(k) = spectrum(static_cast<float>(k) * 1000 + 100);
    t.wave(k) = spectrum(static_cast<float>(k) * 1000 + 200);
    t.Linear(k) = spectrum(static_cast<float>(k) * 1000 + 300);
    t.Dark(k) = spectrum(static_cast<float>(k) * 1000 + 400);
  }
  return t;
}

inline tOVProfile profile() {
  tOVProfile pro;
  pro.ISN = u"SN42";
  pro.Created = Date{45123.5};
  pro.Validated = true;
  pro.ProfileData = Variant(profile_tables());
  return pro;
}

// Every text longer than its field or shorter than it.
inline tUser user() {
  tUser u;
  u.USERID = u"ABCDEFGHIJ";  // cut to 8
  u.UserNumber = 0x01020304;
  u.LastName = u"Smith";                             // padded to 30
  u.FirstName = u"Bartholomew-Maximilian-Johannes";  // 31, cut to 30
  u.UserPWD = u"pw";
  u.UserMail = u"a@b.c";
  u.OrgID = -2;
  u.RoleCode = u"AB";  // cut to 1
  u.Disabled = u"Y";
  return u;
}
inline tOrganization organization() {
  return tOrganization{
      7, u"Kelvanto Calibration Laboratories of the Northern Region, Ltd", 1, -1, u"KL", u"Y"};
}

// Tile sets and calibrations of tiles lower..upper, every tile different.
inline tTileSet tile_set(Long lower, Long upper, const String& tsn = u"TS-7") {
  tTileSet ts;
  ts.TSN = tsn;
  ts.Tiles.redim(lower, upper);
  for (Long i = lower; i <= upper; ++i) {
    ts.Tiles(i).Name = u"Tile" + std::u16string(1, static_cast<char16_t>(u'A' + i - lower));
    ts.Tiles(i).ColorRGB = 0x010203 * (i + 1);
    ts.Tiles(i).TempComp = spectrum(static_cast<float>(i) * 100);
  }
  return ts;
}
inline tTileSetCalibration calibration(Long lower, Long upper, const String& tsn = u"TS-7") {
  tTileSetCalibration tsc;
  tsc.TSN = tsn;
  tsc.Certified = Date{45000.25};
  tsc.TempCalibrated = 23.5f;
  tsc.Tiles.redim(lower, upper);
  for (Long i = lower; i <= upper; ++i) tsc.Tiles(i) = sc_pair(static_cast<float>(i) * 10 + 2000);
  return tsc;
}

// A test run with a distinct value in every streamed field, and light-level
// spectra (which do not travel).
inline tTestRun1 full_test_run(bool two_series) {
  const auto stats = [](eTestResult result, const String& explain, double start) {
    return tTestStats{result, explain, Date{start}, Date{start + 0.5}};
  };
  const auto series = [](Long tiles, double profile, float base) {
    tIIATileSet s;
    s.Profile = Date{profile};
    s.Tiles.redim(1, tiles);
    for (Long i = 1; i <= tiles; ++i) {
      s.Tiles(i).Trial = sc_pair(base + static_cast<float>(i) * 10);
      s.Tiles(i).TrialProfiled = sc_pair(base + static_cast<float>(i) * 10 + 5000);
    }
    return s;
  };
  tTestRun1 tr;
  tr.ISN = u"ISN-1";
  tr.UserNumber = 77;
  tr.StationGUID = u"{G}";
  tr.TestDate = Date{45000.0};
  tr.Comment = u"ok";
  tr.Stats = stats(eTestResult::Pass, u"all", 1.0);
  tr.CommunicationsTest = stats(eTestResult::Certified, u"com", 2.0);
  tr.LightLevels.Stats = stats(eTestResult::Fail, u"ll", 3.0);
  for (Long i = 1; i <= 8; ++i) tr.LightLevels.LightLevels(i) = spectrum(static_cast<float>(i));
  tTUD_Repeatability& rep = tr.Repeatability;
  rep.Stats = stats(eTestResult::NA, u"rep", 4.0);
  rep.BlueTileStdDev = spectrum(300);
  rep.BlueTileMaxdE = 1.0f;
  rep.BlueTileRMSdE = 2.0f;
  rep.BlueTileDriftdE = 3.0f;
  rep.WhiteTileStdDev = spectrum(400);
  rep.WhiteTileMaxdE = 4.0f;
  rep.WhiteTileRMSdE = 5.0f;
  rep.WhiteTileDriftdE = 6.0f;
  tr.IIA.Stats = stats(eTestResult::Pass, u"iia", 5.0);
  tr.IIA.TSN = u"TS-9";
  tr.IIA.CalStandard = Date{44000.0};
  tr.IIA.Has2Measurement = two_series;
  tr.IIA.Measurements(1) = series(2, 43000.0, 100);
  if (two_series) tr.IIA.Measurements(2) = series(1, 43001.0, 200);
  return tr;
}

// Largest single allocation requested since the last reset (the stream
// tests replace the global allocation functions to observe it).
void reset_largest_allocation();
std::size_t largest_allocation();

}  // namespace kvdata::testing
