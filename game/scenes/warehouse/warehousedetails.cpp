// The warehouse overlay's detail pop-up of one stored building: its picture and figures, BUILD to
// place it again and DELETE to remove it for good.
#include <algorithm>

#include "drawing/levelfunctions_art.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/warehouse.hpp"
#include "scenes/catalogue/catalogueui.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

// Coordinates inside the panel count from its centre, so its left edge lies at x = -280 and its
// top edge at y = -145.
constexpr double panelW = 560, panelH = 290, titleH = 44;
constexpr double fadeMs = 50;
constexpr int maxUpgrade = 10;

// Hiding sets both arrows directly. Showing turns both on and then lets updateWarehouseTiles()
// hide the one that has nowhere to go; that call leaves the arrows alone while st->details is set,
// so the details must be reset before showArrows(true).
void showArrows(bool shown) {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    for (const auto& a : {st->leftArrow, st->rightArrow})
        if (a) a->setVisible(shown);
    if (shown) updateWarehouseTiles();
}

// An upgrade of 3 reads "3 / 10"; 10 or more reads as the translated "maximum".
std::string upgradeText(int u) {
    if (u >= maxUpgrade) return language.translate("maximum");
    return std::to_string(u) + " / " + std::to_string(maxUpgrade);
}

// The labels and values of the figures, one row each.
std::vector<std::pair<std::string, std::string>> figureRows(const BuildingSpec* s, const std::string& code,
                                                            int u) {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("value", "$" + comma_value(storedBuildingValue(code, u)));
    rows.emplace_back("upgrade", upgradeText(u));
    // A code without a catalogue entry still gets its value and upgrade rows.
    if (!s) return rows;
    // Each upgrade adds a fifth of the base figure: at upgrade 5 the factor is 2, so 40 residents
    // show as 80.
    const double factor = 1 + 0.2 * u;
    if (s->residential * factor > 0) rows.emplace_back("residents", comma_value(s->residential * factor));
    if (s->jobs * factor > 0) {
        rows.emplace_back("employs", comma_value(s->jobs * factor));
        // The empty label marks a second line under "employs"; the caller then draws the value
        // alone.
        if (s->type == "arcology" && !s->employment.empty())
            rows.emplace_back("", language.translate(s->employment));
    }
    return rows;
}

engine::GroupPtr addPicture(engine::Group* panel, const std::string& code) {
    const PngInfo png = getPngInfo(code);
    double scale = png.size <= 1 ? 1.5 : 240 / png.width;
    // The smallest ratio wins, so the picture stays within 200 by 260. One 400 wide and 300 high
    // gets min(0.6, 0.5, 0.87) = 0.5.
    scale = std::min({scale, 200 / png.width, 260 / png.height});
    auto picture = engine::display::newGroup(panel);
    picture->setScale(scale, scale);
    picture->setPosition(-panelW / 2 + 130, 30 + png.size * tileH / 2 * scale);
    getBuildingImage(code, picture.get(), true);
    return picture;
}

void addButton(engine::Group* panel, double x, const std::string& label, std::function<void()> act,
               engine::DisplayPtr& keep) {
    ButtonOptions o;
    o.group = panel;
    o.x = x;
    o.y = panelH / 2 - 40;
    o.width = 150;
    o.height = 40;
    o.text = language.translate(label);
    o.size = 16;
    o.onEvent = [act = std::move(act)](const ButtonEvent& e) {
        if (e.phase == "release") act();
    };
    auto button = newButton(o);
    // The name keeps the untranslated label, so it is the same in every language.
    button->setName(label);
    keep = button;
}

// A building with a gold price is deleted only after a YES; one without, or with an unknown code,
// goes at once.
void askDelete(const std::string& code, std::optional<int> index) {
    const BuildingSpec* s = getBuilding(code);
    if (!s || s->gold <= 0) {
        deleteStoredBuilding(code, index);
        return;
    }
    const std::string text = language.translate(
        "are you sure you want to permanently delete the <>?\n\nthis action cannot be undone",
        language.translate(s->displayName));
    yesNoBox(
        "confirm removal", text,
        [code, index](const std::string& answer, bool) {
            // The answer comes later, when the overlay may already be gone, hence the second look
            // at the state.
            if (answer == "YES" && warehouseScreenState()) deleteStoredBuilding(code, index);
        },
        false, true);
}

}  // namespace

void showStoredBuildingDetails(const std::string& code, int upgrade, std::optional<int> index) {
    WarehouseState* st = warehouseScreenState();
    if (!st || st->details) return;
    auto frame = engine::display::newGroup(st->popupLayer.get());
    frame->setName("storedDetails");
    centrePopup(*frame);
    // Set before the rest is built: it bars a second pop-up and keeps the per-frame worker from
    // bringing the arrows back.
    st->details = frame;
    showArrows(false);
    createScreenLock(frame.get(), 0.01, [](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) closeStoredBuildingDetails();
        return true;
    });

    auto panel = engine::display::newGroup(frame.get());
    panel->setPosition(480, H / 2);
    auto back = addPanel(panel.get(), panelW, panelH);
    back->setHitTestable(true);
    // Swallows touches on the panel, which would otherwise reach the screen lock beneath and close
    // the pop-up.
    back->addTouchListener([](engine::TouchEvent&) { return true; });
    auto title = engine::display::newRect(panel.get(), 0, -panelH / 2 + titleH / 2, panelW, titleH);
    title->setFillColor(0.05f, 0.05f, 0.05f, 1);
    auto close =
        catalogueui::picture(panel.get(), "close", panelW / 2 - 24, -panelH / 2 + titleH / 2, 30, 30);
    if (close) catalogueui::onTouchEnded(close, closeStoredBuildingDetails);

    const BuildingSpec* s = getBuilding(code);
    const std::string name = language.translate(lowerAscii(s ? s->displayName : code));
    addText(panel.get(), -panelW / 2 + 20, -panelH / 2 + titleH / 2, name, 22, catalogueui::accentColour, 440,
            "left");
    addText(panel.get(), -panelW / 2 + 20, -panelH / 2 + titleH + 20, language.translate(s ? s->type : ""),
            18, {1, 1, 1, 1}, 440, "left");
    addPicture(panel.get(), code);

    // The first row stands at -145 + 44 + 60 = -41. With the most rows possible, five, the last is
    // at 63, clear of the buttons centred on 105.
    double y = -panelH / 2 + titleH + 60;
    for (const auto& [label, value] : figureRows(s, code, upgrade)) {
        if (!label.empty())
            addText(panel.get(), 10, y, language.translate(label), 16, {0.6f, 0.6f, 0.6f, 1}, 120, "left");
        addText(panel.get(), 130, y, value, 16, {1, 1, 1, 1}, 140, "left");
        y += 26;
    }

    addButton(
        panel.get(), 25, "BUILD",
        [code, upgrade, index] { takeFromWarehouse(code, upgrade, index, std::nullopt); }, st->buildButton);
    addButton(
        panel.get(), 190, "DELETE", [code, index] { askDelete(code, index); }, st->deleteButton);

    frame->setAlpha(0);
    catalogueui::fadeTo(frame, 1, fadeMs);
}

void closeStoredBuildingDetails() {
    WarehouseState* st = warehouseScreenState();
    if (!st || !st->details) return;
    engine::GroupPtr frame = st->details;
    // The state lets go of the pop-up before the fade, so showArrows() can work and another pop-up
    // can open meanwhile. The local pointer, copied into the callback, keeps the old frame until
    // it is removed.
    st->details.reset();
    st->buildButton.reset();
    st->deleteButton.reset();
    showArrows(true);
    catalogueui::fadeTo(frame, 0, fadeMs, [frame] { frame->removeSelf(); });
}

void deleteStoredBuilding(const std::string& code, std::optional<int> index) {
    WarehouseState* st = warehouseScreenState();
    if (!st) return;
    const BuildingSpec* s = getBuilding(code);
    gameStats.logRemovedBuilding(code, s ? s->gold : 0);
    warehouse.removeBuildingFromWarehouse(code, index.value_or(0));
    // Read before any rebuild, since that replaces the scroll view and its position.
    const double at = st->view ? st->view->contentPosition().x : 0;
    const auto& kinds = warehouse.getBuildings();
    // kindPosition counts from 1. Once the last copy is gone, the position may lie past the end or
    // belong to another kind, so both the range and the code are checked.
    const bool copiesLeft = st->variants && st->kindPosition >= 1 &&
                            st->kindPosition <= static_cast<int>(kinds.size()) &&
                            kinds[static_cast<std::size_t>(st->kindPosition - 1)].building == code;
    if (!st->variants) {
        showStoredBuildings();
        if (st->view) st->view->setContentPosition(at, 0);
    } else if (copiesLeft) {
        showStoredVariants(st->kindPosition);
        if (st->view) st->view->setContentPosition(at, 0);
    } else {
        // The main strip at the position it had before the variants view opened.
        switchWarehouseStrip(showStoredBuildings, true);
    }
    // Closed last: while the details are set, the rebuild above leaves the arrows alone, and
    // closing then works them out anew.
    closeStoredBuildingDetails();
}

}  // namespace gridmere
