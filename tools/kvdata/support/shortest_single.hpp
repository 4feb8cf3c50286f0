#pragma once
// The shortest text that reads back to a Single, exactly as std::to_chars
// writes it, for the millions of numbers a colour run writes. Magnitudes
// from 0.01 to 10 000, where that text is always fixed-point, are found
// directly; the rest, and any number that lies on the edge of a choice, are
// left to std::to_chars.
//
//   char text[kShortestSingleRoom];
//   std::string_view(text, put_shortest(text, 47.782f) - text) == "47.782"

#include <cstddef>

#include "kvdata/automation/types.hpp"

namespace kvdata::cli {

// The longest such text ("-1.17549435e-38"), and the room put_shortest()
// needs: it may store bytes past the end of the text.
inline constexpr std::size_t kShortestSingleBytes = 16;
inline constexpr std::size_t kShortestSingleRoom = 32;

// Writes the text of `value` at `at` (NaN and the infinities as
// std::to_chars writes them), which has room for kShortestSingleRoom bytes;
// returns the end of the text.
char* put_shortest(char* at, Single value);

}  // namespace kvdata::cli
