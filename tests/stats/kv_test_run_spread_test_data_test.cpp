/*
 * Tests KVTestRunSpreadTestData by running a line-based script against named objects, then checks
 * that stored samples are copies, that a tolerance set is shared, and that pseudo-random runs give
 * bit-exact tables. In the script test each line names an object, a verb and its arguments, and
 * may add " = " and the expected text. Helpers turn sample words into Variants, tables into
 * normalised rows of text, and calls into status strings, so every line ends as a comparison of
 * two strings. Objects and kept collections last until the next "[" section header.
 */
#include "kvdata/stats/kv_test_run_spread_test_data.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kvdata/automation/error.hpp"
#include "kvdata/automation/text.hpp"
#include "kvdata/objects/kv_tol_set.hpp"
#include "spread_samples.hpp"
#include "support/error_number.hpp"

namespace kvdata {
namespace {

using testing::error_number;
using Spread = KVTestRunSpreadTestData;

// A SAMPLE of tests/data/spread-scripts.txt from words[from] on.
Variant sample_of(const std::vector<std::string>& words, std::size_t from) {
  // words[from] names the sample type. "scalar" and "unbounded" are checked before the
  // first-letter dispatch below, since "scalar" also starts with 's'.
  const std::string& type = words.at(from);
  if (type == "scalar") return Variant(Single{1.0f});
  if (type == "unbounded") return Variant(Array<Single>());
  const std::size_t at = type.find('@');
  // "s@0" sets the lower bound to 0; without '@' the array starts at 1.
  const Long lower = at == std::string::npos ? 1 : std::stoi(type.substr(at + 1));
  // The values follow the type word, so upper = lower + count - 1. For "a add s@0 1 2" (five
  // words, from 2), lower is 0 and upper is 0 + 5 - 2 - 2 = 1, filling a(0)=1 and a(1)=2.
  const Long upper = lower + static_cast<Long>(words.size() - from) - 2;
  const auto fill = [&]<class T>(Array<T> a, auto convert) {
    for (Long i = lower; i <= upper; ++i)
      a(i) = static_cast<T>(convert(words[from + 1 + static_cast<std::size_t>(i - lower)]));
    return Variant(a);
  };
  const auto number = [](const std::string& w) { return std::stod(w); };
  // The type's first letter picks the element type. Long values are parsed as doubles and then
  // cast, and any other letter gives a String array.
  if (type[0] == 's') return fill(Array<Single>(lower, upper), number);
  if (type[0] == 'd') return fill(Array<Double>(lower, upper), number);
  if (type[0] == 'l') return fill(Array<Long>(lower, upper), number);
  return fill(Array<String>(lower, upper), [](const std::string& w) { return from_utf8(w); });
}

// A table as the scripts write it: rows 1 and 2 of points 1 to N.
std::string text_of(Single v) {
  char text[32];
  // %.9g prints nine significant digits, enough to tell any two Singles apart, with a leading
  // space separating values.
  std::snprintf(text, sizeof text, " %.9g", static_cast<double>(v));
  return text;
}
std::string rows_of(const Variant& v) {
  const Array<Single>& a = v.get<Array<Single>>();
  // A rank-0 array reads "none" and bounds other than 1 read "other bounds", so those cases
  // compare as words rather than rows.
  if (a.rank() == 0) return "none";
  if (a.lbound(1) != 1 || a.lbound(2) != 1) return "other bounds";
  std::string out;
  for (Long t = 1; t <= a.ubound(1); ++t) {
    for (Long p = 1; p <= a.ubound(2); ++p) out += text_of(a(t, p));
    // Rows are joined by " |"; two rows of two points print as "1 2 | 3 4".
    out += t < a.ubound(1) ? " |" : "";
  }
  // Drops the space text_of put before the first value.
  return out.substr(1);
}
std::string rows_of(const std::string& text) {
  if (text == "none") return text;
  std::string out;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    // Each expected word goes through text_of just as the table does, so both sides print alike. A
    // word starting with "x" gives the Single with those hexadecimal bits.
    out += w == "|" ? " |"
                    : text_of(w[0] == 'x' ? std::bit_cast<Single>(static_cast<std::uint32_t>(
                                                std::stoul(w.substr(1), nullptr, 16)))
                                          : std::stof(w));
  }
  return out.substr(1);
}

// The status a call gives, or "E" and the number of the error it raises.
std::string status(const std::function<Integer()>& call) {
  // A call that returns gives its Integer in decimal, and a kvdata Error gives "E" plus its
  // number, so the expected text can list either. Other exceptions propagate and fail the test.
  try {
    return std::to_string(call());
  } catch (const Error& e) {
    return "E" + std::to_string(e.number());
  }
}

TEST(KVTestRunSpreadTestData, ScriptsGiveWhatTheyList) {
  std::ifstream in(std::string(KVDATA_SOURCE_DIR) + "/tests/data/spread-scripts.txt");
  ASSERT_TRUE(in);
  std::map<std::string, std::shared_ptr<Spread>> objects;
  std::map<std::string, std::shared_ptr<Collection>> kept;
  int sections = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('[')) {
      // A section header starts afresh by dropping earlier objects and kept collections, so names
      // in each section refer to new objects.
      objects.clear();
      kept.clear();
      ++sections;
      continue;
    }
    // Anything from '#' on is ignored. A line without " = " expects "", which is what keep, drop
    // and the remove verbs leave in got.
    line = line.substr(0, line.find('#'));
    const std::size_t equals = line.find(" = ");
    std::vector<std::string> words;
    std::istringstream split(line.substr(0, equals));
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty()) continue;
    SCOPED_TRACE(line);
    std::string want = equals == std::string::npos ? "" : line.substr(equals + 3);
    want = want.substr(0, want.find_last_not_of(' ') + 1);
    // The first mention of a name creates its object, and after "drop" the same name gets a fresh
    // one.
    auto& rr = objects[words[0]];
    if (!rr) rr = Spread::create();
    const std::string& verb = words.at(1);
    const std::string arg = words.size() > 2 ? words[2] : "";
    // Table verbs map to const getters that return a Variant table; they are called through the
    // member pointer further down.
    const std::map<std::string, Variant (Spread::*)() const> tables = {
        {"avg", &Spread::KVRR_GetAverageWL},
        {"low", &Spread::KVRR_GetLowestWL},
        {"high", &Spread::KVRR_GetHighestWL},
        {"spread", &Spread::KVRR_GetSpreadOfEachWL},
        {"sd", &Spread::KVRR_GetStdDev}};
    const auto count = [](const std::shared_ptr<Collection>& c) {
      return c ? std::to_string(c->Count()) : std::string("none");
    };
    std::string got;
    if (verb == "init") {
      got = status([&] { return rr->KVRR_Initialize(static_cast<Integer>(std::stoi(arg))); });
    } else if (verb == "calc") {
      got = status([&] { return rr->KVRR_CalculateSpreadTestData(); });
    } else if (verb == "release") {
      got = status([&] { return rr->KVRR_ReleaseSpreadTestData(); });
    } else if (verb == "copy") {
      got = status([&] { return rr->KVRR_Copy(arg == "none" ? nullptr : objects.at(arg)); });
    } else if (verb == "add") {
      got = status([&] { return rr->KVRR_AddSpectralData(sample_of(words, 2)); });
    } else if (verb == "stddev") {
      got = status([&] { return rr->KVRR_SetStdDev(sample_of(words, 2)); });
    } else if (verb == "white" || verb == "blue") {
      const Variant v = verb == "white" ? rr->KVRR_SetCurrentTestToWhiteTile()
                                        : rr->KVRR_SetCurrentTestToBlueTile();
      // The tile setters' result counts only as empty or not.
      got = v.is_empty() ? "" : "a value";
    } else if (verb == "points") {
      got = std::to_string(rr->KVRR_GetNumberOfSpectralDataPoints());
    } else if (verb == "index") {
      got = std::to_string(rr->KVRR_GetCurrentTestIndex());
    } else if (verb == "white-count") {
      got = count(rr->KVRR_GetWhiteRepeatibilitySpectralData());
    } else if (verb == "blue-count") {
      got = count(rr->KVRR_GetBlueRepeatibilitySpectralData());
    } else if (verb == "white-item") {
      // The expected text is itself the sample. It is split behind an empty first word so
      // sample_of reads its type at index 1, and got repeats want only if the stored item equals
      // that sample.
      const Variant item = rr->KVRR_GetWhiteRepeatibilitySpectralData()->Item(from_utf8(arg));
      std::vector<std::string> sample = {""};
      std::istringstream split_want(want);
      for (std::string w; split_want >> w;) sample.push_back(w);
      got = item == sample_of(sample, 1) ? want : "another sample";
    } else if (verb == "white-remove") {
      rr->KVRR_GetWhiteRepeatibilitySpectralData()->Remove(from_utf8(arg));
    } else if (verb == "blue-remove") {
      // The argument's first character is skipped and the rest is read as a numeric index, unlike
      // the string key that white-remove uses.
      rr->KVRR_GetBlueRepeatibilitySpectralData()->Remove(Long{std::stoi(arg.substr(1))});
    } else if (tables.contains(verb)) {
      // Both the table and the expected text pass through rows_of, so they compare in one format.
      got = rows_of(((*rr).*tables.at(verb))());
      want = rows_of(want);
    } else if (verb == "keep") {
      // Holds the white collection under the object's name, so later lines can check its count and
      // identity after other calls.
      kept[words[0]] = rr->KVRR_GetWhiteRepeatibilitySpectralData();
    } else if (verb == "kept-count") {
      got = count(kept.at(words[0]));
    } else if (verb == "white-is-kept") {
      // This compares pointers, so "yes" means the very same collection object, not just equal
      // contents.
      got = rr->KVRR_GetWhiteRepeatibilitySpectralData() == kept.at(words[0]) ? "yes" : "no";
    } else if (verb == "shares") {
      got = rr->KVRR_GetWhiteRepeatibilitySpectralData() ==
                    objects.at(arg)->KVRR_GetWhiteRepeatibilitySpectralData()
                ? "yes"
                : "no";
    } else if (verb == "drop") {
      objects.erase(words[0]);
    } else {
      ADD_FAILURE() << "unknown word " << verb;
    }
    EXPECT_EQ(got, want);
  }
  // The script must hold nine sections.
  EXPECT_EQ(sections, 9);
}

// A stored sample is the caller's array copied, not shared.
TEST(KVTestRunSpreadTestData, StoresACopyOfTheCallersSample) {
  auto rr = Spread::create();
  ASSERT_EQ(rr->KVRR_Initialize(1), 0);
  rr->KVRR_SetCurrentTestToWhiteTile();
  // A one-element array with bounds 1..1.
  Variant held = Array<Single>(1, 1);
  ASSERT_EQ(rr->KVRR_AddSpectralData(held), 0);
  // Changing the caller's array after adding must not show in the stored item under key "1".
  held.get<Array<Single>>()(1) = 99.0f;
  EXPECT_EQ(rr->KVRR_GetWhiteRepeatibilitySpectralData()->Item(String(u"1")),
            Variant(Array<Single>(1, 1)));
}

TEST(KVTestRunSpreadTestData, KeepsTheCallersToleranceSetUntilReleased) {
  auto rr = Spread::create();
  std::shared_ptr<IKVTolSet> set = KVTolSet::create();
  EXPECT_EQ(rr->KVRR_SetTolerance(set), 0);
  // One count is the test's and the other is the object's reference.
  EXPECT_EQ(set.use_count(), 2);  // shared, not copied
  // Null raises kObjectNotSet and keeps the set already held.
  EXPECT_EQ(error_number([&] { rr->KVRR_SetTolerance(nullptr); }), kObjectNotSet);
  EXPECT_EQ(set.use_count(), 2);
  // Initialising and copying do not touch it; release drops it.
  ASSERT_EQ(rr->KVRR_Initialize(1), 0);
  auto other = Spread::create();
  ASSERT_EQ(other->KVRR_Copy(rr), 0);
  // The count is still 2: Initialize kept the reference and the copy in other took none.
  EXPECT_EQ(set.use_count(), 2);
  rr->KVRR_ReleaseSpreadTestData();
  // Release drops the object's reference, leaving only the test's.
  EXPECT_EQ(set.use_count(), 1);
}

// Pseudo-random tests of every sample type, one stopped part way, give the
// tables bit for bit as recorded when each value went through its Variant.
TEST(KVTestRunSpreadTestData, RandomTestsGiveTheRecordedTablesToTheBit) {
  // Each non-comment line holds one test's recorded table as hexadecimal 32-bit words.
  std::ifstream in(std::string(KVDATA_SOURCE_DIR) + "/tests/data/spread-results.txt");
  int t = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('#')) continue;
    std::vector<std::uint32_t> recorded;
    std::istringstream words(line);
    for (std::string word; words >> word;)
      recorded.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    EXPECT_EQ(testing::spread_results(t), recorded) << "test " << t;
    ++t;
  }
  // A missing file leaves t at 0, so this count also catches it.
  EXPECT_EQ(t, 9);
}

}  // namespace
}  // namespace kvdata
