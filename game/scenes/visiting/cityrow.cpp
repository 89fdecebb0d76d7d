/*
 * Places each piece of a city row at fixed coordinates of a 960-wide design inside a group that
 * the caller supplies. The caller cuts or translates the name and figure beforehand, while the row
 * itself decides between star and circle and asks visitButtonFor which button to draw. Only the
 * button and star strip are returned, and either may be null. The status text differs from the
 * other pieces in that its object remembers what it drew, so that the next call can remove it.
 */
#include "scenes/visiting/cityrow.hpp"

#include <algorithm>

#include "drawing/levelfunctions_draw.hpp"
#include "model/constants.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"

namespace gridmere {

namespace {
constexpr double designW = 960;
const engine::Color levelTint{0.8f, 0.8f, 0.6f, 1};
}  // namespace

DrawnCityRow drawCityRow(engine::Group* row, int index, const ListedCity& city, const CityRowLook& look) {
    DrawnCityRow out;
    if (!row) return out;
    const double mid = cityRowHeight / 2;
    if (auto panel = addPanel(row, designW - 40, 48, designW / 2, mid, 1)) {
        panel->setStrokeColor(0.4f, 0.4f, 0.4f, 1);
        if (index % 2 == 0) panel->setAlpha(0.5);
    }
    addText(row, 50, mid, std::to_string(index), 22);

    // The level may be a number or a numeric text. One that does not read as a number counts as 0
    // here and so takes the circle branch, which prints the level's own text. Level 999 gives a
    // circle with "999", level 1000 the star.
    const double level = city.level.number().value_or(0);
    if (level >= 1000) {
        if (auto star = uiImage(row, "whitestar", 25, 25)) {
            star->setPosition(100, mid);
            star->setFillColor(levelTint);
            star->setName("levelStar");
        }
    } else {
        auto circle = engine::display::newCircle(row, 100, mid, 16);
        circle->setFillColor(0.25f, 0.25f, 0.25f, 1);
        addText(row, 100, mid, city.level.text(), 14, levelTint).text->setName("level");
    }
    if (auto name = addText(row, 130, mid, look.nameText, look.nameSize, {1, 1, 1, 1}, 380, "left"))
        name.text->setName("name");

    // The shift leaves panel, index, level and name where they are. With shiftLeft 30 the figure
    // goes to 440, the button to 690 and the stars to 820.
    const double x = -look.shiftLeft;
    if (auto figure = addText(row, x + 470, mid, look.figureText, 22, {1, 1, 1, 1}, 170, "right"))
        figure.text->setName("figure");

    const VisitButton kind = visitButtonFor(city);
    if (kind != VisitButton::None) {
        ButtonOptions b;
        b.group = row;
        b.x = x + 720;
        b.y = mid;
        b.width = 110;
        b.height = 38;
        b.size = 15;
        b.text = language.translate("VISIT");
        b.disabled = kind == VisitButton::Greyed;
        if (kind == VisitButton::Enabled && look.onVisit) {
            // The listener outlives this call, so it holds its own copy of the callback and not
            // the reference to `look`.
            std::function<void()> onVisit = look.onVisit;
            b.onEvent = [onVisit](const ButtonEvent& e) {
                if (e.phase == "release") onVisit();
            };
        }
        out.visit = newButton(b);
        if (out.visit) out.visit->setName(kind == VisitButton::Enabled ? "visit" : "visitGreyed");
    }

    const std::string rating = city.cityRating ? city.cityRating->text() : std::string();
    out.stars = get5StarRatingImage(std::string_view(rating));
    if (out.stars) {
        // The strip is created without a parent, so it has to be inserted into the row here.
        row->insert(out.stars);
        out.stars->setPosition(x + 850, mid);
        out.stars->setName("stars");
    }
    return out;
}

engine::widgets::TableViewPtr newCityTable(engine::Group* parent, double top, bool scrollBar,
                                           std::function<void(engine::widgets::RowEvent&)> render) {
    engine::widgets::TableViewOptions o;
    o.left = 0;
    o.top = top;
    o.width = designW;
    // The table fills the screen below `top` but is never shorter than one row: with 40 left, the
    // height is 52.
    o.height = std::max(H - top, cityRowHeight);
    o.hideBackground = true;
    o.hideScrollBar = !scrollBar;
    o.onRowRender = std::move(render);
    return engine::widgets::newTableView(parent, o);
}

engine::Color accentColour() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

engine::DisplayPtr addCloseIcon(engine::Group* parent, std::function<void()> onClose) {
    auto close = uiImage(parent, "close", 50, 50);
    if (!close) return nullptr;
    close->setPosition(designW - 35, 25);
    close->setHitTestable(true);
    close->setName("close");
    close->addTouchListener([onClose = std::move(onClose)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended && onClose) onClose();
        // Touches of every phase are reported as handled, even when there is no callback to run.
        return true;
    });
    return close;
}

void CentreStatus::show(engine::Group* parent, const std::string& key, double size) {
    if (shown_.text) shown_.text->removeSelf();
    if (shown_.shadow) shown_.shadow->removeSelf();
    // Forgetting the old text before the early return is what makes clear() work: it passes a null
    // parent and leaves nothing shown.
    shown_ = {};
    if (!parent || key.empty()) return;
    shown_ = addText(parent, designW / 2, H / 2, language.translate(key), size);
    if (shown_.text) shown_.text->setName("status");
}

std::string CentreStatus::text() const {
    // The text can be removed along with its parent while this object still points to it, so a
    // removed one reads as empty.
    return shown_.text && !shown_.text->isRemoved() ? shown_.text->text() : std::string();
}

}  // namespace gridmere
