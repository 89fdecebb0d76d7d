/*
 * Builds the advisor overlay: the lock and frame, a row of tab buttons, then a content group per
 * tab, with INFO left visible and the others hidden. The buttons lead to onAdvisorTab, which
 * records the choice in selectedTab_ and fades the groups over, or to openNeedHelp. buildInfoTab
 * keeps the first short resource in fixItResource_, which decides whether FIX IT is there and is
 * what fixIt hands back. The INFO texts and HISTORY rows are worked out once at opening and do not
 * follow later changes in the city.
 */
#include "scenes/advisor/advisorscreen.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/jsonvalue.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "scenes/advisor/advice.hpp"
#include "scenes/advisor/layout.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

using namespace advisorlayout;

namespace {

// Both ways out pass through here: the close button with two empty strings, FIX IT with "fixit"
// and the resource's word.
void closeWith(const std::string& result, const std::string& data) {
    handBack(result, data);
}

// A building's picture without its particle effects, fitted into box x box and centred on (x, y).
void addBuildingIcon(engine::Group* parent, const std::string& code, double x, double y, double box) {
    auto picture = getBuildingImage(code, parent, true);
    if (!picture) return;
    const PngInfo info = getPngInfo(code);
    // Fitted by width first, then by height if that still overflows: a 120 x 200 picture in a box
    // of 60 gets 0.5, is 100 high, and so drops to 0.3, ending at 36 x 60. The lower bound of 1
    // avoids dividing by a size of zero.
    double scale = box / std::max(info.width, 1.0);
    if (info.height * scale > box) scale = box / std::max(info.height, 1.0);
    picture->setScale(scale, scale);
    // The picture's origin is its bottom centre.
    picture->setPosition(x, y + info.height * scale / 2);
}

// The icon of the resources block: the building that supplies the first short resource (a farm
// field stands on a tile of grass), with the shortage's warning over it.
void addResourceIcon(engine::Group* parent, const std::string& shortWord, double x, double y) {
    // "power" and the empty word of a city without shortages both end at "u8"; the early return
    // below then keeps the warning off the second.
    const std::string code = shortWord == "water"   ? "u5"
                             : shortWord == "food"  ? "f15"
                             : shortWord == "trash" ? "u3"
                                                    : "u8";
    // Drawn before the building so that the grass lies behind the field.
    if (code == "f15")
        if (auto ground = drawGroundPolygon(parent, "texture0")) ground->setPosition(x, y + 10);
    addBuildingIcon(parent, code, x, y, iconBox);
    if (shortWord.empty()) return;
    // The image name is made from the plain word, so it has to be "trash" here and not the "trash
    // collection" of the texts.
    if (auto warning = uiImage(parent, "popupno" + shortWord, 40, 40)) warning->setPosition(x + 20, y - 20);
}

}  // namespace

int CityAdvisorScreen::tabCount() const {
    // Counts the buttons, NEED HELP? included, so it is one more than the tabs with contents.
    return gameStats.advancedMode == 1 ? 4 : 3;
}

void CityAdvisorScreen::createScene(const SceneEvent&) {
    sceneManager.activeScene = "cityAdvisor";

    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), popupAlpha);
    centrePopup(*root_);
    addFrame();
    addTabs();
    // A group is made for each tab, even for BUILDINGS outside advanced mode, where it stays
    // empty.
    for (auto& c : contents_) c = engine::display::newGroup(root_.get());
    for (int tab : {history, buildings}) {
        // Transparent and invisible both: alpha is what the fade in onAdvisorTab starts from,
        // while invisibility keeps the hidden tab from taking touches meant for INFO.
        content(tab)->setAlpha(0);
        content(tab)->setVisible(false);
    }
    callProtected("advisor tabs", [this] {
        buildHistoryTab(content(history).get());
        buildInfoTab(content(info).get());
        if (gameStats.advancedMode == 1) buildBuildingsTab(content(buildings).get());
    });
    crumb("Viewing city info");
}

void CityAdvisorScreen::addFrame() {
    addText(root_.get(), 20, 25, language.translate("city advisor"), 26, toColor(textColour), 400, "left");
    auto close = uiImage(root_.get(), "close", 50, 50);
    if (!close) return;
    close->setPosition(designW - 35, 25);
    close->setHitTestable(true);
    close->setName("close");
    // The listener belongs to the button itself, so a strong pointer in it would keep the button
    // alive for good.
    std::weak_ptr<engine::DisplayObject> weak = close;
    close->addTouchListener([weak](engine::TouchEvent& e) {
        if (e.phase != engine::TouchEvent::Phase::Ended) return true;
        if (auto c = weak.lock()) c->setHitTestable(false);  // one close only
        closeWith("", "");
        return true;
    });
}

void CityAdvisorScreen::addTabs() {
    const int n = tabCount();
    // Equal slots between margins of 20. With 4 buttons and a design width of 840 a slot would be
    // 200 wide, with centres at 120, 320, 520 and 720; each button is 4 narrower to leave a gap.
    const double w = (designW - 40) / n;
    struct Slot {
        const char* key;
        int action;  // a tab, or 0 for NEED HELP?
    };
    // The order has to match the tab numbers, since onAdvisorTab finds a tab's button at its
    // number minus one. NEED HELP? comes last so that it shifts none of them.
    std::vector<Slot> slots = {{"INFO", info}, {"HISTORY", history}};
    if (n == 4) slots.push_back({"BUILDINGS", buildings});
    slots.push_back({"NEED HELP?", 0});
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TabButtonOptions t;
        t.group = root_.get();
        t.x = 20 + w / 2 + w * static_cast<double>(i);
        t.y = tabsY;
        t.width = w - 4;
        t.height = 40;
        t.size = 18;
        t.text = language.translate(slots[i].key);
        // Copied for the handler, because `slots` is gone by the time a button is pressed.
        const int action = slots[i].action;
        t.onEvent = [this, action](const ButtonEvent& e) {
            if (e.phase != "release") return;
            if (action == 0)
                openNeedHelp();
            else
                onAdvisorTab(action);
        };
        tabs_[i] = newTabButton(t);
        if (!tabs_[i]) continue;
        tabs_[i]->setName(slots[i].key);
        if (action == info)
            tabs_[i]->setActive();
        else
            tabs_[i]->setInactive();
    }
}

void CityAdvisorScreen::onAdvisorTab(int tab) {
    // The range check also protects the index `tab - 1` below. Choosing the tab already shown does
    // nothing, so its fade is not started again.
    if (tab == selectedTab_ || tab < info || tab > buildings) return;
    if (tab == buildings && gameStats.advancedMode != 1) return;
    // The tab buttons' slots: INFO 1, HISTORY 2, BUILDINGS 3 (advanced mode); NEED HELP? is never
    // made active.
    for (auto& b : tabs_)
        if (b) b->setInactive();
    if (tabs_[static_cast<std::size_t>(tab - 1)]) tabs_[static_cast<std::size_t>(tab - 1)]->setActive();
    // Set before the fades start, because their end handlers compare against it to decide whether
    // to hide a group.
    selectedTab_ = tab;
    for (int t : {info, history, buildings}) {
        const engine::GroupPtr& c = content(t);
        if (!c) continue;
        if (t == tab) {
            // Made visible before the fade, as raising the alpha alone would leave a hidden group
            // unseen.
            c->setVisible(true);
            tweenTo(c, {{"alpha", 1}}, 150, engine::easing::linear, 75);
        } else {
            std::weak_ptr<engine::Group> weak = c;
            auto self = std::weak_ptr<Scene>(weak_from_this());
            tweenTo(c, {{"alpha", 0}}, 150, engine::easing::linear, 0, [weak, self, this, t] {
                // Hidden contents take no touches; a quick switch back keeps it shown.
                if (self.expired()) return;
                // Must come after the check on `self`: selectedTab_ is read through `this`, which
                // is no longer valid once the scene is gone.
                if (auto g = weak.lock(); g && selectedTab_ != t) g->setVisible(false);
            });
        }
    }
    crumb(tab == info      ? "Viewing city info"
          : tab == history ? "Viewing city advisor history"
                           : "Viewing city advisor buildings");
}

void CityAdvisorScreen::openNeedHelp() {
    crumb("Viewing city advisor help");
    contactSupport(true);
}

void CityAdvisorScreen::fixIt() {
    // Without a short resource there is nothing to hand back, and the screen stays open.
    if (fixItResource_.empty()) return;
    closeWith("fixit", fixItResource_);
}

// ------------------------------------------------------------------ INFO

void CityAdvisorScreen::buildInfoTab(engine::Group* group) {
    const GameStats& g = gameStats;
    const double size = g.language == "en" ? 16.5 : 15.5;
    const ResourcesAdvice resources = resourcesAdvice();
    // Has to be set before the loop, which reads it for the text width, the icon and the button of
    // the second block.
    fixItResource_ = resources.firstShort;
    // The order fixes the blocks: the switch below picks each icon by position, and index 1 has to
    // stay the resources text because FIX IT is tied to it.
    infoTexts_ = {employmentText(g.residential, g.commercial, g.industrial), resources.text,
                  pollutionText(g.pollution, g.ecology), happinessText(g.rt_Happiness),
                  incomeText(g.incomeMulitplier)};

    for (std::size_t i = 0; i < infoTexts_.size(); ++i) {
        // The middle of the block's height: with a top of 100 and blocks of 80, the first is
        // centred on 140 and the second on 220.
        const double y = infoTop + infoBlockH * (static_cast<double>(i) + 0.5);
        // The resources text gives up 170 of its width when something is short, making room for
        // the button of 150.
        const double textW = i == 1 && !fixItResource_.empty() ? infoTextW - 170 : infoTextW;
        auto block = engine::display::newGroup(group);
        block->setName("infoBlock" + std::to_string(i + 1));
        auto text = addText(block.get(), infoTextX, y, infoTexts_[i], size, {1, 1, 1, 1}, textW, "left");
        if (text) text.text->setName("advice");
        switch (i) {
            case 0:
                addBuildingIcon(block.get(), "r7", iconX, y, iconBox);
                break;
            case 1:
                addResourceIcon(block.get(), fixItResource_, iconX, y);
                break;
            case 2:
                addBuildingIcon(block.get(), "d7", iconX, y, iconBox);
                break;
            case 3:
                if (auto icon = uiImage(block.get(), "happiness", 60, 60)) icon->setPosition(iconX, y);
                break;
            default:
                if (auto money = uiImage(block.get(), "money", 44, 44)) money->setPosition(iconX - 14, y - 8);
                if (auto gold = uiImage(block.get(), "gold", 44, 44)) gold->setPosition(iconX + 14, y + 8);
        }
        if (i != 1 || fixItResource_.empty()) continue;
        ButtonOptions b;
        b.group = block.get();
        b.x = designW - 105;
        b.y = y;
        b.width = 150;
        b.height = 44;
        b.size = 18;
        b.text = language.translate("FIX IT");
        b.onEvent = [this](const ButtonEvent& e) {
            if (e.phase == "release") fixIt();
        };
        fixIt_ = newButton(b);
        if (fixIt_) fixIt_->setName("fixIt");
    }
}

// ------------------------------------------------------------------ HISTORY

void CityAdvisorScreen::buildHistoryTab(engine::Group* group) {
    // Shared with the render handler, which the table may call after this function has returned.
    // The rows are copies, so messages logged while the screen is open do not appear.
    auto rows = std::make_shared<std::vector<HistoryRow>>(historyRows(gameStats.messageLog));
    engine::widgets::TableViewOptions o;
    o.left = 0;
    o.top = listTop;
    o.width = designW;
    o.height = designH - listTop - 10;
    o.hideBackground = true;
    o.onRowRender = [rows](engine::widgets::RowEvent& e) {
        if (!e.row || !e.row->group) return;
        // Table rows count from 1. An index of 0 would wrap to a huge number here, and the range
        // check on the next line turns it away.
        const auto i = static_cast<std::size_t>(e.row->index - 1);
        if (i >= rows->size()) return;
        const HistoryRow& r = (*rows)[i];
        engine::Group* row = e.row->group.get();
        addText(row, 20, historyRowH / 2, r.time, 14, {0.6f, 0.6f, 0.6f, 1}, 120, "left");
        addText(row, 150, historyRowH / 2, r.message, 15, {1, 1, 1, 1}, designW - 170, "left");
        if (r.divider) {
            // Drawn along the top edge of the row, so it separates the restored entry from the
            // newer one above it.
            auto line = engine::display::newRect(row, designW / 2, 0.5, designW - 40, 1);
            line->setFillColor(0.6f, 0.6f, 0.6f, 1);
            line->setName("divider");
        }
    };
    historyList_ = engine::widgets::newTableView(group, o);
    // Inserted in the order of `rows`, because the render handler finds its entry by the row's
    // index alone.
    for (const HistoryRow& r : *rows) {
        engine::widgets::TableView::RowOptions ro;
        ro.rowHeight = historyRowH;
        ro.rowColor = {0, 0, 0, 0};
        ro.params.set("message", r.message);
        ro.params.set("divider", r.divider);
        historyList_->insertRow(ro);
    }
}

}  // namespace gridmere
