#include "support/shortest_single.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kvdata::cli {
namespace {

constexpr std::uint64_t kPowers[] = {1,       10,       100,       1000,       10000,      100000,
                                     1000000, 10000000, 100000000, 1000000000, 10000000000};

// For |value| = m / 2^q in [0.01, 10 000), with m of 24 bits and
// 10 <= q <= 30, the decimals that read back to it are those within half a
// unit of m's last place. At k decimals such a decimal is an integer n
// within h = 10^k / 2^(q+1) of the centre c = m * 10^k / 2^q, exactly: m *
// 10^k needs at most 58 bits. The text is the n of the fewest decimals k
// that has one, and the n nearest c among them: the shortest and closest,
// as std::to_chars chooses. An n exactly on the edge (whether it reads back
// depends on rounding to even) or midway between two is left to
// std::to_chars.
struct Candidate {
  std::uint64_t n;  // the integer nearest c
  bool reads_back;  // n lies within h of c
  bool edge;        // n lies exactly h from c
  bool tie;         // c lies midway between two integers
};

Candidate at_decimals(std::uint32_t m, int q, int k) {
  const std::uint64_t scaled = m * kPowers[k];  // c * 2^q
  const std::uint64_t unit = std::uint64_t{1} << q;
  const std::uint64_t below = scaled & (unit - 1);          // (c - floor(c)) * 2^q
  const std::uint64_t off = std::min(below, unit - below);  // |n - c| * 2^q
  return {(scaled + unit / 2) >> q, 2 * off < kPowers[k], 2 * off == kPowers[k], below == unit / 2};
}

// x < 10^8 as eight digits, leading zeros included, the first in the low
// byte: split into halves of four digits, those into pairs, the pairs into
// digits, in lanes of one register (x * 5243 >> 19 is x / 100 for x below
// 10 000, x * 103 >> 10 is x / 10 below 100).
std::uint64_t eight_digits(std::uint32_t x) {
  std::uint64_t v = (x / 10000) | (static_cast<std::uint64_t>(x % 10000) << 32);
  const std::uint64_t hundreds = ((v * 5243) >> 19) & 0x0000007F0000007Fu;
  v = hundreds | ((v - hundreds * 100) << 16);
  const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000Fu;
  v = tens | ((v - tens * 10) << 8);
  return v | 0x3030303030303030u;
}

// The eight bytes, low byte first.
void store(char* at, std::uint64_t bytes) {
  std::memcpy(at, &bytes, 8);
}

}  // namespace

char* put_shortest(char* at, Single value) {
  const Single magnitude = std::fabs(value);
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  // A power of two has a narrower interval below it than above.
  if (std::endian::native != std::endian::little || !(magnitude >= 0.01f && magnitude < 10000.0f) ||
      (bits & 0x7FFFFFu) == 0) {
    return std::to_chars(at, at + kShortestSingleBytes, value).ptr;
  }
  const std::uint32_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const int q = 150 - static_cast<int>(bits >> 23);
  // At the fewest decimals k* with 10^k* >= 2^q, h >= 0.5: some n reads
  // back. The text mostly has k* or k* - 1 decimals, chosen without a
  // branch; from k* - 2 on, fewer are tried one by one. (78 913 / 2^18 is
  // log10(2) closely enough for these q.)
  int k = (q * 78913 + (1 << 18) - 1) >> 18;
  const Candidate most = at_decimals(m, q, k);
  const Candidate fewer = at_decimals(m, q, k - 1);
  const Candidate fewest = at_decimals(m, q, k - 2);
  Candidate best = fewer.reads_back ? fewer : most;
  k -= fewer.reads_back ? 1 : 0;
  bool edge = most.edge || fewer.edge || fewest.edge;
  if (fewest.reads_back) {
    best = fewest;
    k -= 1;
    while (k > 0 && !edge) {
      const Candidate next = at_decimals(m, q, k - 1);
      edge = next.edge;
      if (!next.reads_back) break;
      best = next;
      --k;
    }
  }
  if (edge || best.tie) return std::to_chars(at, at + kShortestSingleBytes, value).ptr;

  // The whole part and the k decimals, each set out as eight digits in a
  // register and stored over one another from the left: no byte is read
  // back from memory. (n / 10^k, rounded, stays below whole + 1: its
  // decimals are at most 1 - 10^-k, far more than half a unit in the last
  // place of a number up to 10 000.)
  const auto whole =
      static_cast<std::uint32_t>(static_cast<double>(best.n) / static_cast<double>(kPowers[k]));
  const auto decimals = static_cast<std::uint32_t>(best.n - whole * kPowers[k]);
  int whole_digits = 1;
  for (const std::uint32_t power : {10u, 100u, 1000u, 10000u}) whole_digits += whole >= power;
  *at = '-';
  at += value < 0 ? 1 : 0;
  store(at, eight_digits(whole) >> (8 * (8 - whole_digits)));
  at += whole_digits;
  if (k == 0) return at;
  *at++ = '.';
  if (k > 8) {
    // The two decimals before the last eight.
    store(at, eight_digits(decimals / 100000000) >> (8 * (16 - k)));
    at += k - 8;
    store(at, eight_digits(decimals % 100000000));
    return at + 8;
  }
  store(at, eight_digits(decimals) >> (8 * (8 - k)));
  return at + k;
}

}  // namespace kvdata::cli
