/*
 * Stores and loads fixed-width UTF-16 text cells as little-endian units. The store cuts a longer
 * text to the width and pads a shorter one with blanks. The load returns every unit as stored.
 * Both check that the whole cell fits before touching any byte.
 */
#include "streams/detail/fixed_text.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "streams/detail/little_endian.hpp"

namespace kvdata::detail {

bool store_fixed_text(std::span<Byte> out, std::size_t offset, std::size_t units,
                      std::u16string_view text) {
  // Refusing units above half the buffer first keeps text_bytes(units) within range for fits().
  if (units > out.size() / 2 || !fits(out.size(), offset, text_bytes(units))) return false;
  // The text's units as one run, then the blanks.
  const std::size_t kept = std::min(units, text.size());
  if (!store_le_run(out, offset, std::span<const char16_t>(text.data(), kept))) return false;
  // The blanks, as runs of a few dozen at a time.
  static constexpr auto kBlanks = [] {
    std::array<char16_t, 64> blanks{};
    blanks.fill(u' ');
    return blanks;
  }();
  // With 150 units and a 10-unit text, blanks go out as runs of 64, 64 and 12, starting at unit
  // 10.
  for (std::size_t i = kept; i < units; i += kBlanks.size()) {
    const std::size_t n = std::min(kBlanks.size(), units - i);
    if (!store_le_run(out, offset + text_bytes(i), std::span(kBlanks).first(n))) return false;
  }
  return true;
}

bool load_fixed_text(std::span<const Byte> in, std::size_t offset, std::size_t units,
                     String& text) {
  if (units > in.size() / 2 || !fits(in.size(), offset, text_bytes(units))) return false;
  // Loaded into a local first, so text is left unchanged when the load fails.
  String raw(units, u'\0');
  if (!load_le_run(in, offset, std::span<char16_t>(raw.data(), raw.size()))) return false;
  text = std::move(raw);
  return true;
}

}  // namespace kvdata::detail
