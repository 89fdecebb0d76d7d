/*
 * Draws the six bars of one building into a group, with infoBars giving the figures, texts and
 * grey marks and this code adding place, label and colour. The label, colour and bar arrays share
 * one index, so a change of order must be made in all of them. The group is emptied first, which
 * lets the inspector call this again for the next building.
 */
#include "scenes/inspector/coveragepane.hpp"

#include <algorithm>
#include <array>

#include "drawing/levelfunctions_marks.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "text/translate.hpp"
#include "tools/infopopup.hpp"
#include "utils/ui.hpp"

namespace gridmere {

std::array<UiBarPtr, 6> drawCoveragePane(engine::Group* group, const MapTile& t) {
    std::array<UiBarPtr, 6> made;
    if (!group) return made;
    cleanGroup(group);
    // Half of the spare width on one side widens the bars and moves the second column by the same
    // amount, so the gap stays 10. With W 1160, e is 100, the bars are 310 wide and the second
    // column starts at 720.
    const double e = std::max(0.0, (W - 960) / 2);
    const double top = 305 + (H - 560) / 4, barW = 260 + e / 2, barH = 24;
    const double columns[2] = {400, 400 + 270 + e / 2};
    static constexpr const char* labels[6] = {"happiness", "ecology", "police",
                                              "fire",      "health",  "education"};
    static const engine::Color colours[6] = {{1, 1, 1, 1},    {1, 1, 1, 1},    {0, 0, 0.6f, 1},
                                             {0.6f, 0, 0, 1}, {0, 0.6f, 0, 1}, {0.6f, 0.6f, 0, 1}};
    // The same six figures as the info pop-up's bars: one rule for both.
    const std::array<InfoBar, 6> bars = infoBars(t);
    // A tile without details counts as 0, which gives the ecology bar its green colours.
    const double pollutionFactor = t.detailsIfAny() ? t.detailsIfAny()->pollutionFactor : 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = columns[i % 2], y = top + 60 * static_cast<double>(i / 2);
        const InfoBar& bar = bars[i];
        auto label = engine::display::newText(group, language.translate(labels[i]), x, y - barH / 2 - 10,
                                              textFont, 13, 0, engine::TextAlign::Left);
        label->setAnchor(0, 0.5);
        // The grey test comes first, so a greyed education label is dim like the others.
        const float shade = bar.greyed ? 0.3f : i == 5 ? 1.0f : 0.8f;
        label->setFillColor(shade, shade, shade, 1);
        label->setName(std::string(labels[i]) + "Label");

        BarOptions b;
        b.group = group;
        b.x = x;
        b.y = y;
        b.width = barW;
        b.height = barH;
        b.text = bar.text;
        b.size = 14;
        b.font = textFont;
        b.scale = bar.scale;
        b.time = 1000;
        b.disabled = bar.greyed;
        if (i == 0) {
            made[i] = newHappinessBar(b);
        } else {
            if (i == 1) {
                b.fromColour =
                    pollutionFactor >= 0 ? engine::Color{0, 0.1f, 0, 1} : engine::Color{0.1f, 0, 0, 1};
                b.toColour =
                    pollutionFactor >= 0 ? engine::Color{0, 0.4f, 0, 1} : engine::Color{0.5f, 0, 0, 1};
            } else {
                b.color = colours[i];
            }
            made[i] = newCoverageBar(b);
        }
    }
    return made;
}

}  // namespace gridmere
