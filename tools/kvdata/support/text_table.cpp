/*
 * Renders rows of string cells either as an aligned plain-text table or as CSV, and formats
 * numbers and CSV cells. add_row() gives every row exactly one cell per column, so both renderers
 * can index any row by column. Widths count UTF-8 code points through display_width().
 */
#include "support/text_table.hpp"

#include <algorithm>
#include <cstdio>

namespace kvdata::cli {

TextTable::TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

void TextTable::add_row(std::vector<std::string> cells) {
  // resize() also drops cells beyond the column count, not only pads short rows.
  cells.resize(columns_.size());
  rows_.push_back(std::move(cells));
}

std::size_t display_width(std::string_view s) {
  // Continuation bytes do not count.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

namespace {

std::size_t width(const std::string& s) {
  return display_width(s);
}

}  // namespace

std::string TextTable::render() const {
  std::vector<std::size_t> widths(columns_.size());
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    widths[c] = width(columns_[c].title);
    // A column is as wide as its title or its widest cell, whichever is wider.
    for (const auto& row : rows_) widths[c] = std::max(widths[c], width(row[c]));
  }
  std::string out;
  auto line = [&](auto cell_of) {
    std::string text;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const std::string& cell = cell_of(c);
      // Cannot underflow: widths[c] is at least the width of every cell in column c.
      const std::string pad(widths[c] - width(cell), ' ');
      if (c > 0) text += "  ";
      text += columns_[c].align == Align::Right ? pad + cell : cell + pad;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text;
    out += '\n';
  };
  line([&](std::size_t c) -> const std::string& { return columns_[c].title; });
  for (const auto& row : rows_) line([&](std::size_t c) -> const std::string& { return row[c]; });
  return out;
}

std::string csv_cell(std::string_view text) {
  // The worst case is a text made entirely of quotes: each is doubled, plus the two enclosing
  // quotes, giving 2n + 2 bytes.
  std::string cell(2 * text.size() + 2, '\0');
  cell.resize(static_cast<std::size_t>(put_csv_cell(cell.data(), text) - cell.data()));
  return cell;
}

char* put_csv_cell(char* at, std::string_view text) {
  // Text is quoted only when needed, and inner quotes are doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::copy(text.begin(), text.end(), at);
  }
  *at++ = '"';
  for (const char c : text) {
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

std::string TextTable::render_csv() const {
  std::string out;
  auto line = [&](auto cell_of) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (c > 0) out += ',';
      out += csv_cell(cell_of(c));
    }
    out += '\n';
  };
  line([&](std::size_t c) -> const std::string& { return columns_[c].title; });
  for (const auto& row : rows_) line([&](std::size_t c) -> const std::string& { return row[c]; });
  return out;
}

std::string fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // A text of only '-', '0' and '.' is a zero that rounding made negative, such as -0.0004 at 3
  // decimals. Its sign is dropped.
  if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
  return s;
}

}  // namespace kvdata::cli
