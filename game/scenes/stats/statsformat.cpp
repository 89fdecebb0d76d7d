// The number text and the value cell shared by the statistics tabs.
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/constants.hpp"
#include "scenes/stats/statstabs.hpp"
#include "utils/helper.hpp"

namespace gridmere {

std::string formatStatsNumber(double value, bool isSigned, bool showZero) {
    // NaN compares unequal to 0 and would slip past the zero test below, so it becomes 0 first and
    // gets the text of a true zero.
    if (std::isnan(value)) value = 0;
    if (!isSigned && value == 0 && !showZero) return "";
    return comma_value(value, isSigned);
}

void addStatsCell(engine::Group& group, double x, double y, const StatsCellValue& value, double size,
                  std::optional<engine::Color> colour, double width, const std::string& align, bool isNumber,
                  bool isSigned, const std::string& prefix) {
    std::string text;
    engine::Color c = colour.value_or(engine::Color{1, 1, 1, 1});
    if (isNumber) {
        const double* n = std::get_if<double>(&value);
        double v = n ? *n : 0;
        // A number may arrive as text: strtod reads the leading number, so "12.5" gives 12.5 and
        // text that starts with no number gives 0.
        if (const auto* s = std::get_if<std::string>(&value))
            v = s->empty() ? 0 : std::strtod(s->c_str(), nullptr);
        // strtod also accepts "nan", so this test has to come after both ways of reading the
        // value.
        if (std::isnan(v)) v = 0;
        text = formatStatsNumber(v, isSigned, false);
        if (!colour) {
            if (v > 0) {
                c = {0.2f, 0.8f, 0.2f, 1};
            } else if (v < 0) {
                c = {0.8f, 0.2f, 0.2f, 1};
                size += 0.5;
            }
        }
        // The prefix goes only before text that exists; otherwise a blank zero cell would show a
        // lone "$".
        if (!text.empty()) {
            text = prefix + text;
            // A negative amount of money reads "- $5", not "$- 5".
            for (auto at = text.find("$- "); at != std::string::npos; at = text.find("$- "))
                text.replace(at, 3, "- $");
        }
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        text = *s;
    } else {
        text = comma_value(std::get<double>(value));
    }
    engine::TextAlign a = engine::TextAlign::Center;
    double cx = x;
    if (align == "left") {
        a = engine::TextAlign::Left;
        // The box is centred on cx, so x + width puts its left edge at x + width / 2.
        cx = x + width;
    } else if (align == "right") {
        a = engine::TextAlign::Right;
    }
    // The black copy is drawn first so that the coloured one covers it and leaves a one-point
    // edge.
    auto shadow = engine::display::newText(&group, text, cx, y, textFont, size, width, a);
    shadow->setFillColor(0, 0, 0, 1);
    auto top = engine::display::newText(&group, text, cx - 1, y - 1, textFont, size, width, a);
    top->setFillColor(c);
}

}  // namespace gridmere
