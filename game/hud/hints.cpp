/*
 * Shows the open tutorial tasks as a column of pictures and a tapped task as a pop-up, both drawn
 * from the records in `gameStats.tutorials`. A refresh either ticks the tasks that have just been
 * completed or, when the records are marked as changed, throws the column away and builds it anew.
 * The pop-up's button closes it and, after a short wait, starts a tool or opens the catalogue
 * overlay. A flag in the shared column state keeps a second pop-up from opening meanwhile.
 */
#include "hud/hints.hpp"

#include <map>

#include "drawing/levelfunctions_draw.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "engine/widgets.hpp"
#include "goals/goalui.hpp"
#include "hud/hud.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

// The display tree keeps the pictures alive and this state holds weak links, so a picture that
// went with an old column simply locks to null. `popupOpen` can stay true after `popup` is empty:
// showMe clears it only when its wait is over.
struct HintColumn {
    std::map<int, std::weak_ptr<engine::Group>> items;
    bool popupOpen = false;
    engine::GroupPtr popup;
    std::weak_ptr<engine::Group> openItem;
};
HintColumn& column() {
    return gamePart<HintColumn>();
}

// The pointer leads into the map that a recalculation replaces as a whole, so use it at once and
// do not keep it across frames.
const GoalProgress* taskOf(int id) {
    const auto it = gameStats.tutorials.find(std::to_string(id));
    return it == gameStats.tutorials.end() ? nullptr : &it->second;
}

// A ground diamond of "texture0" under the picture of a flower bed or a railway piece.
void groundDiamond(engine::Group* item, double scale, double y, int tiles = 1) {
    auto ground = drawGroundPolygon(item, "texture0", tiles);
    if (!ground) return;
    ground->setScale(scale, scale);
    ground->setY(y);
}

void railwayPiece(engine::Group* item, double w, double h) {
    if (!levelState.railwaySheet) return;
    // Frame 13 of the railway sheet (counted from 1) is the straight piece.
    auto piece = engine::display::newSheetImage(item, levelState.railwaySheet, 12);
    if (piece) piece->setSize(w, h);
}

// The picture of a task in the column.
void drawHintPicture(engine::Group* item, const std::string& code) {
    if (code == "landdown") {
        if (auto p = uiImage(item, "landdown", std::nullopt, std::nullopt)) p->setScale(0.52, 0.52);
        return;
    }
    if (code == "railway") {
        groundDiamond(item, 1.4, 6);
        railwayPiece(item, 60 * 1.4, 40 * 1.4);
        return;
    }
    // The diamond is drawn first and the code then goes on to the building picture, which lies
    // over it.
    if (code == "d1") groundDiamond(item, 1.4, 0);
    goalui::fittedBuildingPicture(item, code, 72, 0.3);
}

// The task's picture in the pop-up, larger.
void drawPopupPicture(engine::Group* group, const std::string& code) {
    if (code == "landdown") {
        uiImage(group, "landdown", 120, 80);
        return;
    }
    if (code == "railway") {
        groundDiamond(group, 1, 0, 2);
        railwayPiece(group, 120, 80);
        return;
    }
    if (code == "d1") groundDiamond(group, 1, 0, 2);
    const PngInfo info = getPngInfo(code);
    // Fits the picture into 180 wide and 150 high. A 90 x 150 picture would get scale 2 and be 300
    // high, so its scale becomes 1. The longer scaled side, here 150, is then the box for the
    // drawing.
    double scale = info.size > 1 ? 180 / info.width : 2;
    if (info.height * scale > 150) scale = 150 / info.height;
    auto holder = engine::display::newGroup(group);
    goalui::fittedBuildingPicture(holder.get(), code, std::max(info.width, info.height) * scale, 0.25);
}

void closePopup(double fadeMs) {
    HintColumn& c = column();
    // Undoes the enlargement by 1.2 from openTutorialHint. If the column was rebuilt in between,
    // the link is empty and the new picture already has its normal size.
    if (auto item = c.openItem.lock()) item->setScale(item->xScale() / 1.2, item->yScale() / 1.2);
    c.openItem.reset();
    if (auto popup = c.popup) {
        // The shared pointer is cleared before the fade starts, so a touch on the fading pop-up
        // cannot close it twice. The callback's own copy keeps the group alive until it is
        // removed.
        c.popup.reset();
        tweenTo(popup, {{"alpha", 0}}, fadeMs, engine::easing::linear, 0, [popup] { popup->removeSelf(); });
    }
}

void showMe(const std::string& code, std::optional<int> buildMenu) {
    closePopup(150);
    // The wait of 250 ms outlasts the fade of 150 ms, so the pop-up is gone before the tool or
    // overlay starts. `popupOpen` stays set until then.
    after(250, [code, buildMenu] {
        gameStats.buildingMenu = BuildingMenu{};
        gameStats.buildingMenu->lastMenu = buildMenu;
        hideOverlays();
        column().popupOpen = false;
        if (code == "landdown" || code == "railway") {
            startTransportTool(code);
            return;
        }
        tweenTo(uiBottomButtons, {{"alpha", 0}}, 150, engine::easing::inQuad);
        SceneOptions options;
        options.params.set("building", code);
        sceneManager.showOverlay("addbuilding", std::move(options));
    });
}

void makeItem(engine::Group* content, const GoalProgress& task, int id, double y) {
    auto item = engine::display::newGroup(content);
    item->setScale(1, yScaleOffset);
    item->setPosition(50, y);
    drawHintPicture(item.get(), task.building);
    // The listener keeps the id and not the record, which may have been replaced by the time of
    // the tap.
    item->addTapListener([id](engine::TouchEvent&) {
        openTutorialHint(id);
        return true;
    });
    column().items[id] = item;
}

void rebuildColumn() {
    GameStats& g = gameStats;
    // Read before the old list is dropped: it decides below whether the column slides in or simply
    // appears in place.
    const bool first = !levelState.tutorialHintList;
    if (levelState.tutorialHintList) levelState.tutorialHintList->removeSelf();
    levelState.tutorialHintList.reset();
    column().items.clear();
    // Leaving here keeps `tutorialHasChanged` set, so a later refresh tries again once the bottom
    // bar exists.
    if (!uiBottomButtons) return;

    auto holder = engine::display::newGroup(uiBottomButtons.get());
    const double x = hud.buildButton ? hud.buildButton->x() : 0;
    // The column keeps its top under the top bar and ends above the status banner's band (100
    // above the bottom edge, 36 high), so neither the banner nor the bottom bar runs over it.
    constexpr double clearOfBanner = 52;
    const double height = H - 160 - clearOfBanner;
    // With the view centred on the holder, its lower edge lies 37 + 52 = 89 above the bar's
    // origin. That origin is 35 above the bottom of the screen, so the column ends 124 above it.
    holder->setPosition(x, -height / 2 - 37 - clearOfBanner);
    engine::widgets::ScrollViewOptions o;
    o.x = 0;
    o.y = 0;
    o.width = 100;
    o.height = height;
    o.hideBackground = true;
    o.horizontalScrollDisabled = true;
    o.hideScrollBar = true;
    auto view = engine::widgets::newScrollView(holder.get(), o);
    if (auto mask = engine::textures().load("images/assets/tutorialmask.png"))
        // The mask is placed from the view's top left corner.
        view->setMask(engine::Mask{mask, o.width / 2, height / 2, o.width / 8, height / 380});

    double y = 35;
    int open = 0;
    for (const TutorialRow& row : tutorials) {
        const GoalProgress* task = taskOf(row.id);
        if (!task || task->complete) continue;
        ++open;
        const std::string& code = task->building;
        const bool lower = code == "u1" || code == "r6" || code == "landdown";
        // Some pictures sit 10 lower than their slot, and the step to the next slot depends on the
        // code. A "u1" in the first slot is placed at 45, and the next slot starts at 35 + 55 + 20
        // = 110.
        makeItem(view->view().get(), *task, row.id, lower ? y + 10 : y);
        y += code == "landdown" ? 60 : code == "railway" ? 70 : 55;
        if (code == "u1") y += 20;
        if (code == "r6") y += 10;
    }
    // An empty column is kept but invisible, so the list still counts as existing at the next
    // rebuild.
    if (open == 0) holder->setAlpha(0);
    g.tutorialHasChanged = false;
    view->setScrollHeight(y);
    levelState.tutorialHintList = holder;
    if (first && open > 0) {
        // The start lies 150 left of the screen's edge, converted to the bar's coordinates. The
        // slide begins after two seconds.
        holder->setX(originX - uiBottomButtons->x() - 150);
        holder->setAlpha(0);
        tweenTo(holder, {{"x", x}, {"alpha", 1}}, 500, engine::easing::inOutBack, 2000);
    }
}

}  // namespace

void refreshTutorialHints(std::optional<int> taskId) {
    GameStats& g = gameStats;
    if (taskId) {
        if (auto item = tutorialHintItem(*taskId)) {
            auto tick = uiImage(item.get(), "yes1", 35, 35);
            if (tick) tick->setName("tick");
        }
        // Set after ticking so that a later call without an id rebuilds the column and drops the
        // finished task.
        g.tutorialHasChanged = true;
        return;
    }
    if (!g.hasTutorialsLoaded || g.tutorialHasChanged != true || g.tutorials.empty()) return;
    rebuildColumn();
}

// Leaves an open pop-up and `tutorialHasChanged` as they are: the column comes back once that flag
// is set, and then slides in as if for the first time.
void removeTutorialHintList() {
    if (levelState.tutorialHintList) levelState.tutorialHintList->removeSelf();
    levelState.tutorialHintList.reset();
    column().items.clear();
}

engine::GroupPtr tutorialHintItem(int taskId) {
    const auto it = column().items.find(taskId);
    return it == column().items.end() ? nullptr : it->second.lock();
}

engine::GroupPtr tutorialHintPopup() {
    return column().popup;
}

void openTutorialHint(int taskId) {
    const GoalProgress* task = taskOf(taskId);
    // The order matters little, but all conditions must hold before `popupOpen` is set, since a
    // refused call must not block later ones.
    if (!task || !uiMode.empty() || column().popupOpen || !uiDisplayGroup) return;
    column().popupOpen = true;
    if (auto item = tutorialHintItem(taskId)) {
        item->setScale(item->xScale() * 1.2, item->yScale() * 1.2);
        column().openItem = item;
    }
    auto popup = engine::display::newGroup(uiDisplayGroup.get());
    popup->setPosition(originX + centreX, originY + centreY);
    popup->setAlpha(0);
    column().popup = popup;
    createScreenLock(popup.get(), 0.3, [](engine::TouchEvent& e) {
        // While showMe waits, `popup` is already empty, so this branch is skipped and the flag is
        // not cleared too early. Returning true marks the touch as handled.
        if (e.phase == engine::TouchEvent::Phase::Ended && column().popup) {
            closePopup(50);
            column().popupOpen = false;
        }
        return true;
    });
    if (auto shadow = addPanel(popup.get(), 550, 250, 3, 3, 0, 20)) {
        shadow->setFillColor(0, 0, 0, 0.25f);
    }
    if (auto panel = addPanel(popup.get(), 550, 250, 0, 0, 0, 20)) panel->setFillColor(0.9f, 0.9f, 0.9f, 1);
    if (auto presenter = engine::display::newImage(popup.get(), "images/tutorial.png")) {
        presenter->setAnchor(0.5, 1);
        presenter->setPosition(-275, centreY + 80);
    }
    auto picture = engine::display::newGroup(popup.get());
    picture->setPosition(0, -60);
    drawPopupPicture(picture.get(), task->building);
    if (auto close = uiImage(popup.get(), "close", 40, 40)) {
        close->setPosition(250, -100);
        close->setAlpha(0);
        tweenTo(close, {{"alpha", 1}}, 500, engine::easing::linear, 1500);
    }
    const ShadowedText message = addText(popup.get(), 0, 30, task->message, 15, {0.3f, 0.3f, 0.3f, 1}, 450);
    for (const auto& t : {message.text, message.shadow})
        if (t) {
            t->setAlpha(0);
            tweenTo(t, {{"alpha", 1}}, 1000);
        }
    ButtonOptions b;
    b.group = popup.get();
    b.x = 0;
    b.y = 90;
    b.width = 200;
    b.height = 47;
    b.text = language.translate("SHOW ME");
    // Copied because the button may be pressed long after the record behind `task` has been
    // replaced.
    const std::string code = task->building;
    const std::optional<int> buildMenu = task->buildMenu;
    // The button stays on screen while the pop-up fades. The shared flag lets the first release
    // through and ignores further ones.
    auto pressed = std::make_shared<bool>(false);
    b.onEvent = [code, buildMenu, pressed](const ButtonEvent& e) {
        if (e.phase != "release" || *pressed) return;
        *pressed = true;
        showMe(code, buildMenu);
    };
    auto button = newButton(b);
    if (button) {
        button->setName("showMe");
    }
    tweenTo(popup, {{"alpha", 1}}, 150);
}

void TutorialHintsModule::refreshHints() {
    GameStats& g = gameStats;
    bool ticked = false;
    // Without a column there is nothing to tick, so `active` stays 1 and the completion waits for
    // one.
    if (levelState.tutorialHintList) {
        for (const TutorialRow& row : tutorials) {
            auto it = g.tutorials.find(std::to_string(row.id));
            if (it == g.tutorials.end() || it->second.active != 1) continue;
            it->second.active = 0;
            resetTouch();
            refreshTutorialHints(row.id);
            ticked = true;
        }
    }
    // The rebuild is held back while tasks are being ticked, so a new tick stays visible at least
    // until the next call.
    if (!ticked) refreshTutorialHints();
}

void TutorialHintsModule::removeHintList() {
    removeTutorialHintList();
}

}  // namespace gridmere
