#pragma once
// Names numbered 0, 1, 2, ... in the order they were added, found through
// one open-addressed table of their hashes. The names' text lies end to end
// in one string: no allocation per name, and a look-up reads one or two
// places in memory. For the hundreds of thousands of sample names a
// measurement file may hold.
//
//   NameIndex index;
//   index.add("S1");                 // true: number 0
//   index.find("S1") == 0;           // NameIndex::npos when absent

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/large_pages.hpp"

namespace kvdata::cli {

class NameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Room for `names` names without growing the table, nor their text while
  // they average kTypicalNameBytes or less.
  static constexpr std::size_t kTypicalNameBytes = 16;
  void reserve(std::size_t names);
  // Adds `name` with the next number; false, adding nothing, when the
  // index holds it already.
  bool add(std::string_view name) { return add(name, hash_of(name)); }
  // The same with the name's hash_of(), computed ahead (on any thread) so that
  // its slot can be prefetch()ed while the names before it are added.
  bool add(std::string_view name, std::size_t hash);
  static std::size_t hash_of(std::string_view name);
  void prefetch(std::size_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  // The number of `name`, or npos.
  std::size_t find(std::string_view name) const;
  // The name of number i; stays valid until the next add().
  std::string_view name(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  std::size_t size() const { return ends_.size(); }

 private:
  // Eight bytes: the hash's low half tells most names apart before their
  // text is compared; `tag` is the name's number + 1, 0 in an empty slot.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t tag = 0;
  };
  // The slot that holds `name`, or the empty one where it would go.
  std::size_t slot_of(std::string_view name, std::size_t hash) const;
  void rehash(std::size_t slots);

  std::basic_string<char, std::char_traits<char>, LargePages<char>> text_;  // the names end to end
  std::vector<std::size_t, LargePages<std::size_t>> ends_;  // where each name ends in text_
  std::vector<Slot, LargePages<Slot>> slots_;  // a power of two of them, at most half in use
};

}  // namespace kvdata::cli
