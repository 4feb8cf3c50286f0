/*
 * Turns a Single into cell text: number_cell builds a string through append_number_cell, which
 * gives fixed decimals for finite values in the table and otherwise defers to put_number_cell,
 * which spells NaN and the infinities in words and leaves finite values to put_shortest.
 */
#include "commands/output_format.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "support/text_table.hpp"

namespace kvdata::cli {

CLI::Validator format_check(bool with_cgats) {
  if (with_cgats) return CLI::IsMember({"table", "csv", "json", "cgats"});
  return CLI::IsMember({"table", "csv", "json"});
}

std::string number_cell(Single value, const std::string& format, int decimals) {
  std::string cell;
  append_number_cell(cell, value, format == "table", decimals);
  return cell;
}

void append_number_cell(std::string& out, Single value, bool table, int decimals) {
  // A NaN or infinite value in the table also goes to put_number_cell, so it reads "NaN",
  // "Infinity" or "-Infinity" there too.
  if (table && std::isfinite(value)) {
    out += fixed(static_cast<double>(value), decimals);
    return;
  }
  char text[kNumberCellRoom];
  out.append(text, put_number_cell(text, value));
}

char* put_number_cell(char* at, Single value) {
  auto put = [at](std::string_view text) { return std::copy(text.begin(), text.end(), at); };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value > 0 ? "Infinity" : "-Infinity");
  return put_shortest(at, value);
}

}  // namespace kvdata::cli
