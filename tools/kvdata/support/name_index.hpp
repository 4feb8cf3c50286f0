#pragma once
// Names numbered 0, 1, 2, ... in the order they were added, found through
// one open-addressed table of their hashes: no allocation per name beyond
// its text, and a look-up reads one or two places in memory. For the
// hundreds of thousands of sample names a measurement file may hold.
//
//   NameIndex index;
//   index.add("S1");                 // true: number 0
//   index.find("S1") == 0;           // NameIndex::npos when absent

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvdata::cli {

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Adds `name` with the next number; false, adding nothing, when the
  // index holds it already.
  bool add(std::string_view name);
  // The number of `name`, or npos.
  std::size_t find(std::string_view name) const;
  // The name of number i; stays in place until the next add().
  const std::string& name(std::size_t i) const { return names_[i]; }
  std::size_t size() const { return names_.size(); }

 private:
  // Eight bytes: the hash's low half tells most names apart before their
  // text is compared.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);
  // The slot that holds `name`, or the empty one where it would go.
  std::size_t slot_of(std::string_view name, std::size_t hash) const;
  void grow();

  std::vector<std::string> names_;
  std::vector<Slot> slots_;  // a power of two of them, at most half in use
};

}  // namespace kvdata::cli
