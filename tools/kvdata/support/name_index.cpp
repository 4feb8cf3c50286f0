/*
 * Implements the name index as a growable open-addressed hash table whose slots hold only a hash
 * half and a number, while the names' text sits in text_ and ends_. add() grows the table first,
 * then probes linearly for the name's slot and appends its text; find() probes the same way
 * without changing anything. Both depend on the table never being more than half full, which
 * guarantees that slot_of() always meets an empty slot.
 */
#include "support/name_index.hpp"

#include <bit>
#include <functional>
#include <limits>
#include <stdexcept>

namespace kvdata::cli {

// Probes linearly from the hash's low bits. A slot matches only when its stored low 32 hash bits
// agree and the name's text compares equal. The loop ends because add() and reserve() keep at most
// half the slots in use.
std::size_t NameIndex::slot_of(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.tag == 0 ||
        (s.hash == static_cast<std::uint32_t>(hash) && this->name(s.tag - 1) == name)) {
      return at;
    }
  }
}

void NameIndex::rehash(std::size_t slots) {
  // Slots carry their hash, so re-placing them needs no name text. Since no name appears twice,
  // each slot goes into the first empty slot along its probe.
  const auto old = std::move(slots_);
  slots_.assign(slots, Slot{});
  const std::size_t mask = slots - 1;
  for (const Slot& s : old) {
    if (s.tag == 0) continue;
    std::size_t at = s.hash & mask;
    while (slots_[at].tag != 0) at = (at + 1) & mask;
    slots_[at] = s;
  }
}

void NameIndex::reserve(std::size_t names) {
  ends_.reserve(names);
  text_.reserve(names * kTypicalNameBytes);
  // bit_ceil keeps the slot count a power of two, which the masks need: 3000 names give
  // bit_ceil(6000) = 8192 slots.
  if (2 * names > slots_.size()) rehash(std::bit_ceil(2 * names));
}

std::size_t NameIndex::hash_of(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

bool NameIndex::add(std::string_view name, std::size_t hash) {
  if (size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("more than 4 294 967 295 names");
  }
  // Grows before inserting, so at most half the slots are used once this name is in. The first
  // table has 1024 slots.
  if (2 * (size() + 1) > slots_.size()) rehash(slots_.empty() ? 1024 : 2 * slots_.size());
  Slot& s = slots_[slot_of(name, hash)];
  if (s.tag != 0) return false;
  s = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(size() + 1)};
  text_ += name;
  ends_.push_back(text_.size());
  return true;
}

std::size_t NameIndex::find(std::string_view name) const {
  if (slots_.empty()) return npos;
  const Slot& s = slots_[slot_of(name, hash_of(name))];
  return s.tag == 0 ? npos : s.tag - 1;
}

}  // namespace kvdata::cli
