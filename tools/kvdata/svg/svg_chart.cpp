/*
 * Builds an SVG line chart of one or more stacked panels sharing one x axis, with series grouped
 * by name, shaded bands and a legend. The add_ methods only record panels, lines and bands.
 * render() does all layout in one pass: it gathers ranges from the finite points, rounds them to
 * tick steps, decides whether the legend fits beside the panels, then writes panels, series and
 * legend in that order. Colour helpers read and write #RRGGBB text, and every user text goes
 * through xml_escape().
 */
#include "svg/svg_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kvdata::cli {
namespace {

constexpr double kWidth = 960;
constexpr double kLeft = 80;      // room for the y tick labels and the unit
constexpr double kTop = 44;       // room for the title
constexpr double kHeading = 24;   // room above each panel for its heading
constexpr double kTickRoom = 24;  // room under each panel for the x tick labels
// Vertical space between one panel's tick labels and the next panel's heading.
constexpr double kPanelGap = 12;
constexpr double kOnePanel = 440;      // plot height of a chart of one panel
constexpr double kEachPanel = 230;     // plot height of each panel of several
constexpr double kRow = 18;            // legend row
constexpr double kSample = 28;         // legend line sample, one per slot
constexpr double kRightLegend = 250;   // widest legend kept beside the panels
constexpr std::size_t kMostRows = 40;  // legend rows before series are counted, not listed
// Width of a character as a share of the font size: a generous average for
// sans-serif text, so that what is estimated to fit does fit.
constexpr double kCharWidth = 0.62;

// Every coordinate and length in the SVG is written with two decimals.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Counts only bytes that are not UTF-8 continuation bytes, so each multibyte character counts
// once.
std::size_t code_points(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

double text_width(const std::string& s, double font_size) {
  return static_cast<double>(code_points(s)) * kCharWidth * font_size;
}

// `s` cut at a character boundary and ended with an ellipsis so that it is
// at most `width` wide.
std::string fit(const std::string& s, double width, double font_size) {
  if (text_width(s, font_size) <= width) return s;
  // One character's room is left for the ellipsis: a width of 100 at size 12 gives floor(100 /
  // 7.44) - 1 = 12 characters.
  const double keep = std::floor(width / (kCharWidth * font_size)) - 1;
  std::size_t kept = 0, end = 0;
  // Stops at the first lead byte after `keep` characters, so the cut never splits a multibyte
  // character.
  for (; end < s.size(); ++end) {
    if ((static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) continue;
    if (static_cast<double>(kept) >= keep) break;
    ++kept;
  }
  return s.substr(0, end) + "\xE2\x80\xA6";
}

// A step of 1, 2 or 5 times a power of ten giving about `target` ticks.
double nice_step(double span, int target) {
  // Zero, negative, NaN or infinite spans fall back to a step of 1.
  if (!(span > 0) || !std::isfinite(span)) return 1;
  const double raw = span / target;
  // For example, a span of 390 with 8 ticks gives raw 48.75 and power 10; 10 and 20 are too small,
  // so the step is 50.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (raw <= m * power) return m * power;
  }
  return 10 * power;
}

// Tick text with as many digits as the step needs; very large or very fine
// scales in the short exponent form ("3.5e38", "2e-7").
std::string tick_text(double v, double step, double magnitude) {
  // Values within a millionth of a step of zero print as "0". This keeps rounding error in lo +
  // step * i from showing as "-0.00" or "1e-17".
  if (std::fabs(v) < step * 1e-6) return "0";
  // A step of 0.2 needs 1 decimal, and 0.05 needs 2. The 1e-9 stops an exact power such as 0.1
  // from ceiling to one decimal too many when log10 lands just past the integer.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  char buf[48];
  // Fixed point is used while the axis stays under a million and needs at most five decimals;
  // otherwise the exponent form is used.
  if (magnitude < 1e6 && decimals <= 5) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
  }
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  // Digits are the value's exponent minus the step's, clamped to 0..6. For v = 3.5e38 and step
  // 5e37, that is 38 - 37 = 1, so "%.1e" gives "3.5e+38" and then "3.5e38".
  const int digits =
      std::clamp(exponent - static_cast<int>(std::floor(std::log10(step) + 1e-9)), 0, 6);
  std::snprintf(buf, sizeof buf, "%.*e", digits, v);
  std::string s = buf;
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    // Trailing zeros go, then a bare point: "3.0" becomes "3".
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  std::string power = s.substr(e + 1);
  const bool negative = power[0] == '-';
  // Strips the exponent's sign and leading zeros ("+38" to "38", "-07" to "7"). The minus is put
  // back from `negative`.
  power.erase(0, power.find_first_not_of("+-0"));
  return mantissa + "e" + (negative ? "-" : "") + power;
}

// Weighs the channels by luminance. Above 215 a line is too pale to see on the white background
// and gets a grey outline. Text that is not #rrggbb counts as dark.
bool light(const std::string& colour) {
  unsigned r = 0, g = 0, b = 0;
  if (std::sscanf(colour.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) return false;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b > 215;
}

bool finite(const Point& p) {
  return std::isfinite(p.first) && std::isfinite(p.second);
}

// The runs of consecutive finite points: what is drawn between the gaps.
std::vector<std::vector<Point>> runs(const std::vector<Point>& pts) {
  std::vector<std::vector<Point>> out;
  bool after_gap = true;
  for (const Point& p : pts) {
    if (!finite(p)) {
      after_gap = true;
      continue;
    }
    if (after_gap) out.emplace_back();
    after_gap = false;
    out.back().push_back(p);
  }
  return out;
}

// Starts empty (lo +inf, hi -inf), so an axis that took no finite value shows as a non-finite lo.
// Non-finite values are ignored.
struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void take(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// An axis from `r` widened to whole steps.
struct Scale {
  double lo, hi, step;
  explicit Scale(Range r, int target) {
    // With no finite data the axis runs from 0 to 1.
    if (!std::isfinite(r.lo)) r.lo = 0, r.hi = 1;
    if (r.hi <= r.lo) {
      // A single value is padded by a tenth of its magnitude, at least 1. All y at 50 give 45..55;
      // the step for 6 ticks is then 2, and the scale 44..56.
      const double pad = std::max(1.0, std::fabs(r.lo) / 10);
      r.lo -= pad;
      r.hi += pad;
    }
    step = nice_step(r.hi - r.lo, target);
    lo = std::floor(r.lo / step) * step;
    hi = std::ceil(r.hi / step) * step;
    // Guards the case where floor and ceil meet, so ticks() is never zero.
    if (!(hi > lo)) hi = lo + step;
  }
  // Rounded because (hi - lo) / step may fall just short of a whole number.
  int ticks() const { return static_cast<int>(std::lround((hi - lo) / step)); }
  double tick(int i) const { return lo + step * i; }
  double magnitude() const { return std::max(std::fabs(lo), std::fabs(hi)); }
};

}  // namespace

// Escapes the five XML special characters, so the text can stand in element content and in
// double-quoted attribute values.
std::string xml_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          // Control characters other than tab, LF and CR each become a '?'.
          out += "?";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// The value's low byte is red, then green, then blue: 0x0000FF gives #FF0000. Values outside 24
// bits become mid grey.
std::string rgb_colour(long value) {
  if (value < 0 || value > 0xFFFFFF) return "#808080";
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<unsigned>(value & 0xFF),
                static_cast<unsigned>((value >> 8) & 0xFF),
                static_cast<unsigned>((value >> 16) & 0xFF));
  return buf;
}

// Moves each channel toward black when the colour's luminance is above 100, otherwise toward
// white, by `amount` clamped to 0..1. For example, #FFFFFF at 0.5 gives #808080. Channels that
// sscanf cannot read stay at 128.
std::string shade(const std::string& colour, double amount) {
  unsigned rgb[3] = {128, 128, 128};
  std::sscanf(colour.c_str(), "#%02x%02x%02x", &rgb[0], &rgb[1], &rgb[2]);
  const double luminance = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double target = luminance > 100 ? 0 : 255;
  char buf[8];
  unsigned out[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = static_cast<unsigned>(
        std::lround(rgb[i] + (target - rgb[i]) * std::clamp(amount, 0.0, 1.0)));
  }
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", out[0], out[1], out[2]);
  return buf;
}

SvgChart::SvgChart(std::string title, std::string x_label)
    : title_(std::move(title)), x_label_(std::move(x_label)) {}

std::size_t SvgChart::add_panel(std::string heading, std::string y_label) {
  panels_.push_back(Panel{std::move(heading), std::move(y_label)});
  return panels_.size() - 1;
}

void SvgChart::set_slots(std::vector<std::string> names) {
  slots_ = std::move(names);
}

// A linear search that appends unknown names, so groups keep the order of their first use. That
// order is the drawing order and the legend order.
SvgChart::Group& SvgChart::group(const std::string& name) {
  for (Group& g : groups_) {
    if (g.name == name) return g;
  }
  groups_.push_back(Group{name, {}, {}});
  return groups_.back();
}

void SvgChart::add_line(std::size_t panel, const std::string& series, LineStyle style,
                        std::vector<Point> points, std::size_t slot) {
  group(series).lines.push_back(Line{panel, std::move(style), std::move(points), slot});
}

void SvgChart::add_band(std::size_t panel, const std::string& series, const std::string& colour,
                        std::vector<Point> low, std::vector<Point> high) {
  group(series).bands.push_back(Band{panel, colour, std::move(low), std::move(high)});
}

std::string SvgChart::render() const {
  const std::size_t panel_count = std::max<std::size_t>(panels_.size(), 1);
  std::vector<Panel> panels = panels_;
  // A chart with no panels still gets one empty panel, so the layout always has a plot area.
  if (panels.empty()) panels.push_back(Panel{"", ""});

  // Ranges: x over the whole chart, y per panel.
  Range xr;
  std::vector<Range> yr(panel_count);
  auto take = [&](std::size_t panel, const std::vector<Point>& pts) {
    for (const Point& p : pts) {
      // Points on panels that were never added are left out of the ranges, and they are skipped
      // again when drawing.
      if (!finite(p) || panel >= panel_count) continue;
      xr.take(p.first);
      yr[panel].take(p.second);
    }
  };
  for (const Group& g : groups_) {
    for (const Line& l : g.lines) take(l.panel, l.points);
    for (const Band& b : g.bands) {
      take(b.panel, b.low);
      take(b.panel, b.high);
    }
  }
  // With no data the x axis defaults to 360..750; a single x value is widened by 1.
  if (!std::isfinite(xr.lo)) xr.lo = 360, xr.hi = 750;
  if (xr.hi <= xr.lo) xr.hi = xr.lo + 1;
  const Scale xs(xr, 8);

  // The legend: beside the panels when it is narrow and short enough,
  // otherwise under them in as many columns as the width allows, with the
  // series beyond kMostRows rows counted rather than listed.
  const std::size_t samples = std::max<std::size_t>(slots_.size(), 1);
  const bool header = slots_.size() > 1;
  // Legend texts leave out the record name all series start with ("v1TestRun.").
  std::size_t common = groups_.size() > 1 ? groups_.front().name.size() : 0;
  for (const Group& g : groups_) {
    const auto end = g.name.begin() + static_cast<std::ptrdiff_t>(std::min(common, g.name.size()));
    const auto mismatch = std::mismatch(g.name.begin(), end, groups_.front().name.begin()).first;
    common = static_cast<std::size_t>(mismatch - g.name.begin());
  }
  common = common == 0 ? 0 : groups_.front().name.rfind('.', common - 1) + 1;  // npos + 1 is 0
  std::vector<std::string> entries;
  double name_width = 0;
  for (const Group& g : groups_) {
    // A name no longer than the prefix is shown whole.
    entries.push_back(g.name.size() > common ? g.name.substr(common) : g.name);
    name_width = std::max(name_width, text_width(entries.back(), 12));
  }
  const double samples_width = static_cast<double>(samples) * kSample;
  const double panel_height = panel_count == 1 ? kOnePanel : kEachPanel;
  const double panels_bottom =
      kTop + static_cast<double>(panel_count) * (kHeading + panel_height + kTickRoom) +
      static_cast<double>(panel_count - 1) * kPanelGap;
  const double legend_rows = static_cast<double>(groups_.size() + (header ? 1 : 0));
  const double entry_width = samples_width + 6 + name_width;
  // The legend goes beside the panels only when one entry fits in kRightLegend and all its rows
  // fit in the panels' height.
  const bool beside = entry_width <= kRightLegend && legend_rows * kRow <= panels_bottom - kTop;
  // The plot width gives up the legend's room when it is beside: an entry 150 wide leaves 960 - 80
  // - 190 = 690.
  const double pw = kWidth - kLeft - (beside ? entry_width + 40 : 30);
  const double x_label_y = panels_bottom + 14;

  std::size_t columns = 1, rows = groups_.size(), listed = groups_.size();
  double column_width = kWidth - 40;
  // Below the panels, columns are as wide as an entry plus 24. Past kMostRows rows, the grid's
  // last cell is kept for the "and N more" line. For example, entries 276 wide give 3 columns; 200
  // groups would need 67 rows, so 40 rows list 119 series and the note says 81 more.
  if (!beside) {
    column_width = std::min(entry_width + 24, kWidth - 40);
    columns = std::max<std::size_t>(1, static_cast<std::size_t>((kWidth - 40) / column_width));
    rows = (groups_.size() + columns - 1) / columns;
    if (rows > kMostRows) {
      rows = kMostRows;
      listed = rows * columns - 1;
    }
  }
  const double legend_x = beside ? kLeft + pw + 30 : 20;
  const double legend_y = beside ? kTop + kHeading + 10 : x_label_y + 34;
  const double height = beside
                            ? panels_bottom + 30
                            : legend_y + static_cast<double>(rows + (header ? 1 : 0)) * kRow + 10;

  // Maps x linearly onto the plot width starting at kLeft.
  auto sx = [&](double x) { return kLeft + (x - xs.lo) / (xs.hi - xs.lo) * pw; };
  std::vector<Scale> ys;
  std::vector<double> tops;
  for (std::size_t p = 0; p < panel_count; ++p) {
    ys.emplace_back(yr[p], panel_count == 1 ? 6 : 4);
    tops.push_back(kTop + kHeading +
                   static_cast<double>(p) * (kHeading + panel_height + kTickRoom + kPanelGap));
  }
  auto sy = [&](std::size_t p, double y) {
    // SVG y grows downward, so the scale's hi maps to the panel's top.
    return tops[p] + (ys[p].hi - y) / (ys[p].hi - ys[p].lo) * panel_height;
  };
  auto path_of = [&](std::size_t p, const std::vector<Point>& pts) {
    std::string d;
    for (const auto& run : runs(pts)) {
      // Each run starts with a fresh M, so gaps between runs are left undrawn.
      char op = 'M';
      for (const auto& [x, y] : run) {
        if (!d.empty()) d += ' ';
        d += op + num(sx(x)) + "," + num(sy(p, y));
        op = 'L';
      }
    }
    return d;
  };

  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" +
       num(height) + "\" viewBox=\"0 0 " + num(kWidth) + " " + num(height) +
       "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  s += "<title>" + xml_escape(title_) + "</title>\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  // A long title is set smaller, and cut only when even that is too wide.
  const double title_room = kWidth - 40;
  // Picks the largest size from 10 to 16 at which the whole title is estimated to fit. A
  // 100-character title gives floor(920 / 62) = 14. An empty title divides to infinity and gets
  // 16.
  const double title_size = std::clamp(
      std::floor(title_room / (kCharWidth * static_cast<double>(code_points(title_)))), 10.0, 16.0);
  s += "<text x=\"20\" y=\"28\" font-size=\"" + num(title_size) + "\">" +
       xml_escape(fit(title_, title_room, title_size)) + "</text>\n";

  for (std::size_t p = 0; p < panel_count; ++p) {
    const Scale& y = ys[p];
    const double top = tops[p];
    s += "<g class=\"panel\" id=\"panel-" + std::to_string(p + 1) + "\">\n";
    s += "<text class=\"heading\" x=\"" + num(kLeft) + "\" y=\"" + num(top - 8) +
         "\" font-size=\"13\" font-weight=\"bold\">" + xml_escape(fit(panels[p].heading, pw, 13)) +
         "</text>\n";
    s += "<g class=\"grid\" stroke=\"#DDDDDD\" stroke-width=\"1\">\n";
    // Grid lines are drawn at every tick of both axes, under the frame and the series.
    for (int i = 0; i <= y.ticks(); ++i) {
      const std::string at = num(sy(p, y.tick(i)));
      s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + at + "\" x2=\"" + num(kLeft + pw) +
           "\" y2=\"" + at + "\"/>\n";
    }
    for (int i = 0; i <= xs.ticks(); ++i) {
      const std::string at = num(sx(xs.tick(i)));
      s += "<line x1=\"" + at + "\" y1=\"" + num(top) + "\" x2=\"" + at + "\" y2=\"" +
           num(top + panel_height) + "\"/>\n";
    }
    s += "</g>\n";
    s += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(top) + "\" width=\"" + num(pw) +
         "\" height=\"" + num(panel_height) + "\" fill=\"none\" stroke=\"#333333\"/>\n";
    s += "<g class=\"ticks\" fill=\"#333333\">\n";
    for (int i = 0; i <= y.ticks(); ++i) {
      s += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(sy(p, y.tick(i)) + 4) +
           "\" text-anchor=\"end\">" + tick_text(y.tick(i), y.step, y.magnitude()) + "</text>\n";
    }
    for (int i = 0; i <= xs.ticks(); ++i) {
      s += "<text x=\"" + num(sx(xs.tick(i))) + "\" y=\"" + num(top + panel_height + 16) +
           "\" text-anchor=\"middle\">" + tick_text(xs.tick(i), xs.step, xs.magnitude()) +
           "</text>\n";
    }
    s += "</g>\n";
    // The y label is rotated to run up the left edge, centred on the panel, and cut to the panel's
    // height.
    s += "<text class=\"axis-label\" transform=\"translate(16," + num(top + panel_height / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" +
         xml_escape(fit(panels[p].y_label, panel_height, 12)) + "</text>\n";
    s += "</g>\n";
  }
  s += "<text class=\"axis-label\" x=\"" + num(kLeft + pw / 2) + "\" y=\"" + num(x_label_y) +
       "\" text-anchor=\"middle\">" + xml_escape(x_label_) + "</text>\n";

  auto stroke = [](const LineStyle& st, double width) {
    return "fill=\"none\" stroke=\"" + xml_escape(st.colour) + "\" stroke-width=\"" + num(width) +
           "\"" + (st.dash.empty() ? "" : " stroke-dasharray=\"" + xml_escape(st.dash) + "\"");
  };
  std::size_t index = 0;
  for (const Group& g : groups_) {
    ++index;
    // Groups are numbered from 1 in their order. data-name keeps the full name, not the shortened
    // legend text.
    s += "<g class=\"series\" id=\"series-" + std::to_string(index) + "\" data-name=\"" +
         xml_escape(g.name) + "\">\n";
    for (const Band& b : g.bands) {
      if (b.panel >= panel_count) continue;
      // One polygon per run of bands where both edges are numbers.
      std::vector<Point> low, high;
      // The outline runs along the low edge and back along the high edge, closing the band's
      // shape.
      auto flush = [&] {
        if (low.empty()) return;
        std::vector<Point> outline = low;
        outline.insert(outline.end(), high.rbegin(), high.rend());
        std::string pts;
        for (const auto& [x, y] : outline) {
          if (!pts.empty()) pts += ' ';
          pts += num(sx(x)) + "," + num(sy(b.panel, y));
        }
        s += "<polygon points=\"" + pts + "\" fill=\"" + xml_escape(b.colour) +
             "\" fill-opacity=\"0.25\" stroke=\"none\"/>\n";
        low.clear();
        high.clear();
      };
      // Only as many pairs are used as the shorter edge has. A pair with any non-finite point ends
      // the current polygon.
      for (std::size_t i = 0; i < std::min(b.low.size(), b.high.size()); ++i) {
        if (finite(b.low[i]) && finite(b.high[i])) {
          low.push_back(b.low[i]);
          high.push_back(b.high[i]);
        } else {
          flush();
        }
      }
      flush();
    }
    for (const Line& l : g.lines) {
      if (l.panel >= panel_count) continue;
      const std::string d = path_of(l.panel, l.points);
      const std::string panel = " data-panel=\"" + std::to_string(l.panel + 1) + "\"";
      // A pale line is drawn over a wider grey path first, so it stays visible on white.
      if (light(l.style.colour)) {
        s += "<path class=\"outline\"" + panel + " d=\"" + d + "\" " +
             stroke({"#555555", l.style.dash}, 3.5) + "/>\n";
      }
      s += "<path" + panel + " d=\"" + d + "\" " + stroke(l.style, 2) + "/>\n";
    }
    s += "</g>\n";
  }

  s += "<g class=\"legend\">\n";
  // The entry text gets what is left of the column after the line samples, and below the panels
  // also after the 24 units of column spacing.
  const double text_room = column_width - samples_width - 6 - (beside ? 0 : 24);
  double row_y = legend_y;
  if (header) {
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      s += "<text x=\"" + num(legend_x + (static_cast<double>(k) + 0.5) * kSample) + "\" y=\"" +
           num(row_y) + "\" font-size=\"10\" text-anchor=\"middle\">" +
           xml_escape(fit(slots_[k], kSample, 10)) + "</text>\n";
    }
    row_y += kRow;
  }
  for (std::size_t i = 0; i < listed; ++i) {
    const Group& g = groups_[i];
    // Entries fill each column top to bottom: i / rows is the column and i % rows the row.
    const double x = legend_x + static_cast<double>(i / rows) * column_width;
    const double y = row_y + static_cast<double>(i % rows) * kRow;
    for (std::size_t k = 0; k < samples; ++k) {
      // With several slots, the sample for slot k is the group's first line in that slot. With one
      // slot or none, it is the group's first line.
      const auto line = std::find_if(g.lines.begin(), g.lines.end(), [&](const Line& l) {
        return slots_.size() <= 1 || l.slot == k;
      });
      const double x1 = x + static_cast<double>(k) * kSample + 2, x2 = x1 + kSample - 6;
      const std::string at = "x1=\"" + num(x1) + "\" y1=\"" + num(y - 4) + "\" x2=\"" + num(x2) +
                             "\" y2=\"" + num(y - 4) + "\" ";
      if (line != g.lines.end()) {
        if (light(line->style.colour)) {
          s += "<line " + at + stroke({"#555555", line->style.dash}, 3.5) + "/>\n";
        }
        s += "<line " + at + stroke(line->style, 2) + "/>\n";
      } else if (!g.bands.empty() && k == 0) {
        s += "<rect x=\"" + num(x1) + "\" y=\"" + num(y - 9) + "\" width=\"" + num(x2 - x1) +
             "\" height=\"10\" fill=\"" + xml_escape(g.bands.front().colour) +
             "\" fill-opacity=\"0.5\"/>\n";
      }
    }
    s += "<text x=\"" + num(x + samples_width + 6) + "\" y=\"" + num(y) + "\">" +
         xml_escape(fit(entries[i], text_room, 12)) + "</text>\n";
  }
  if (listed < groups_.size()) {
    // The note takes the grid cell right after the last listed entry, which the listing left free.
    const std::size_t i = listed;
    s += "<text x=\"" + num(legend_x + static_cast<double>(i / rows) * column_width) + "\" y=\"" +
         num(row_y + static_cast<double>(i % rows) * kRow) + "\">" +
         xml_escape(fit("and " + std::to_string(groups_.size() - listed) + " more series",
                        column_width - 24, 12)) +
         "</text>\n";
  }
  s += "</g>\n</svg>\n";
  return s;
}

}  // namespace kvdata::cli
