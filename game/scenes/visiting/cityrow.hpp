#pragma once
// What the two screens that list cities (the leaderboard and the city information screen) are made
// of: one row of a city (the panel, the rank, the level (a star from level 1000), the name, the
// row's figure, the VISIT button by the visiting rule and the city's star strip), the table of
// such rows, the close icon, the heading colour and the status text at the centre.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/widgets.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/ui.hpp"

namespace gridmere {

inline constexpr double cityRowHeight = 52;

struct CityRowLook {
    std::string nameText;  // already cut or translated by the screen
    double nameSize = 18;
    std::string figureText;  // right-aligned
    double shiftLeft = 0;    // the figure, VISIT and star strip move this much to the left
    std::function<void()> onVisit;
};

struct DrawnCityRow {
    UiButtonPtr visit;  // none on the player's own row
    engine::DisplayPtr stars;
};

// Draws row `index` (from 1; even rows at half opacity) of `city` into `row`.
DrawnCityRow drawCityRow(engine::Group* row, int index, const ListedCity& city, const CityRowLook& look);

// The table of city rows from `top` down, the 960-wide design's full width, background hidden.
engine::widgets::TableViewPtr newCityTable(engine::Group* parent, double top, bool scrollBar,
                                           std::function<void(engine::widgets::RowEvent&)> render);

// The heading's accent colour.
engine::Color accentColour();

// A 50 x 50 close icon at the design's close position; an "ended" touch on it calls onClose.
engine::DisplayPtr addCloseIcon(engine::Group* parent, std::function<void()> onClose);

// The status text at the screen's centre ("loading, please wait...", "nothing found").
class CentreStatus {
  public:
    // Shows the translated key in `parent` in place of the text shown ("" shows nothing).
    void show(engine::Group* parent, const std::string& key, double size = 20);
    void clear() { show(nullptr, ""); }
    std::string text() const;

  private:
    ShadowedText shown_;
};

}  // namespace gridmere
