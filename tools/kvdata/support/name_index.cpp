#include "support/name_index.hpp"

#include <functional>
#include <stdexcept>

namespace kvdata::cli {

std::size_t NameIndex::slot_of(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.number == kEmpty ||
        (s.hash == static_cast<std::uint32_t>(hash) && names_[s.number] == name)) {
      return at;
    }
  }
}

void NameIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.number == kEmpty) continue;
    std::size_t at = s.hash & mask;
    while (slots_[at].number != kEmpty) at = (at + 1) & mask;
    slots_[at] = s;
  }
}

bool NameIndex::add(std::string_view name) {
  if (names_.size() + 1 >= kEmpty) throw std::length_error("more than 4 294 967 294 names");
  if (2 * (names_.size() + 1) > slots_.size()) grow();
  const std::size_t hash = std::hash<std::string_view>{}(name);
  Slot& s = slots_[slot_of(name, hash)];
  if (s.number != kEmpty) return false;
  s = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(names_.size())};
  names_.emplace_back(name);
  return true;
}

std::size_t NameIndex::find(std::string_view name) const {
  if (slots_.empty()) return npos;
  const Slot& s = slots_[slot_of(name, std::hash<std::string_view>{}(name))];
  return s.number == kEmpty ? npos : s.number;
}

}  // namespace kvdata::cli
