// The BUILDINGS tab of the advisor screen: the two lists with their category filter, the building
// card and the jump into the catalogue.
#include <algorithm>
#include <cctype>

#include "drawing/levelfunctions_art.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "scenes/advisor/advice.hpp"
#include "scenes/advisor/advisorscreen.hpp"
#include "scenes/advisor/layout.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/openat.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"

namespace gridmere {

using namespace advisorlayout;

namespace {

constexpr engine::Color grey{0.6f, 0.6f, 0.6f, 1}, white{1, 1, 1, 1};

std::string lower(std::string s) {
    // std::tolower needs a value that fits an unsigned char, so the parameter type converts a
    // negative char, such as a byte of a UTF-8 letter, before the call.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void nameText(const ShadowedText& t, const char* name) {
    if (t) t.text->setName(name);
}

// Fades a pop-up out over 100 ms and removes it.
void fadeAway(const engine::GroupPtr& popup) {
    // The end callback holds the pop-up weakly, so a pop-up destroyed during the fade is not kept
    // alive by it and needs no second removal.
    std::weak_ptr<engine::Group> weak = popup;
    tweenTo(popup, {{"alpha", 0}}, 100, engine::easing::linear, 0, [weak] {
        if (auto p = weak.lock()) p->removeSelf();
    });
}

// One list: a row per category followed by its entries six to a row.
struct ListRow {
    std::size_t category = 0;
    std::size_t first = 0;  // the first entry of an entries row
    bool isCategory = true;
};

// Flattens the categories into table rows. A category with 14 entries gives a heading row and
// three entries rows starting at 0, 6 and 12; one without entries gives its heading alone.
std::vector<ListRow> listRows(const std::vector<CategoryEntries>& list) {
    std::vector<ListRow> rows;
    for (std::size_t c = 0; c < list.size(); ++c) {
        rows.push_back({c, 0, true});
        for (std::size_t i = 0; i < list[c].entries.size(); i += entriesPerRow) rows.push_back({c, i, false});
    }
    return rows;
}

// An entry's picture without effects, 60 wide at most and 70 high at most, with its count badge;
// tapping it shows the building's card.
void drawEntry(engine::Group* row, const BuildingEntry& entry, double x,
               const std::function<void(const std::string&)>& onTap) {
    auto cell = engine::display::newGroup(row);
    cell->setPosition(x, entryRowH / 2);
    cell->component<BuildingCellRecord>().code = entry.building;
    auto picture = getBuildingImage(entry.building, cell.get(), true);
    if (picture) {
        // A 120 x 200 picture first gets 60 / 120 = 0.5, which would make it 100 high, so the
        // height decides instead: 70 / 200 = 0.35, drawn 42 x 70. The max calls prevent a division
        // by zero.
        const PngInfo info = getPngInfo(entry.building);
        double scale = 60 / std::max(info.width, 1.0);
        if (info.height * scale > 70) scale = 70 / std::max(info.height, 1.0);
        picture->setScale(scale, scale);
        picture->setY(info.height * scale / 2);
        const std::string code = entry.building;
        picture->addTapListener([onTap, code](engine::TouchEvent&) {
            onTap(code);
            return true;
        });
    }
    addCountBadge(cell.get(), entry.count, 24, -26);
}

}  // namespace

engine::GroupPtr addCountBadge(engine::Group* parent, int count, double x, double y) {
    if (!parent || count <= 1) return nullptr;
    auto badge = engine::display::newGroup(parent);
    badge->setPosition(x, y);
    badge->setName("countBadge");
    // 199 still gives the light badge, 200 the red one. The digits shrink earlier, from size 11 to
    // 9 at 100, when a third digit has to fit.
    const bool many = count >= 200;
    badge->component<CountBadgeRecord>().red = many;
    if (many) {
        uiImage(badge.get(), "roundall", 26, 26);
    } else {
        // The badge art is red: the light badge is a plain disc of its size.
        auto disc = engine::display::newCircle(badge.get(), 0, 0, 12);
        disc->setFillColor(0.95f, 0.95f, 0.95f, 1);
        disc->setStrokeColor(0.4f, 0.4f, 0.4f, 1);
        disc->setStrokeWidth(1);
    }
    nameText(addText(badge.get(), 0, 0, std::to_string(count), count >= 100 ? 9 : 11,
                     many ? white : engine::Color{0, 0, 0, 1}, 40),
             "count");
    return badge;
}

void openInCatalogue(const std::string& code) {
    const BuildingSpec* spec = getBuilding(code);
    if (!spec) return;
    showCatalogueAt(code, catalogueMenuFor(*spec));
}

// Empties the group before building, so it serves the first build and each later change of filter.
// This also removes an open category list, which is a child of the same group; after a choice
// nothing else takes that list away.
void CityAdvisorScreen::buildBuildingsTab(engine::Group* group) {
    while (group->numChildren() > 0) group->child(0)->removeSelf();
    // The tables render rows after this function has returned, so their callbacks share ownership
    // of the lists instead of referring to a local.
    const auto lists = std::make_shared<BuildingLists>(buildingLists(buildingFilter_));
    auto self = std::weak_ptr<Scene>(weak_from_this());
    // The weak handle is tested before anything is read through this. canTapBuilding_ is false
    // while the category list is open and for a while after, so a touch meant for that list opens
    // no card.
    const auto onTap = [self, this](const std::string& code) {
        if (!self.expired() && canTapBuilding_) showBuildingCard(code);
    };

    for (const bool inCity : {true, false}) {
        // The left half starts at 0, the right half at 480. Each table is 440 wide, which is
        // exactly six entries of entryW (880 / 12 = 73.3).
        const double left = inCity ? 0 : designW / 2;
        addText(group, left + designW / 4, titlesY,
                language.translate(inCity ? "in your city" : "not in your city"), 18, toColor(textColour),
                designW / 2 - 40);
        const auto& list = inCity ? lists->inCity : lists->notInCity;
        auto rows = std::make_shared<std::vector<ListRow>>(listRows(list));
        engine::widgets::TableViewOptions o;
        o.left = left + 20;
        o.top = buildingListTop;
        o.width = designW / 2 - 40;
        o.height = designH - buildingListTop - footerH - 10;
        o.hideBackground = true;
        o.onRowRender = [lists, rows, inCity, onTap](engine::widgets::RowEvent& e) {
            if (!e.row || !e.row->group) return;
            // Table rows count from 1, the vector from 0. An index of 0 would wrap to a huge
            // unsigned value, which the bounds check turns away as well.
            const auto i = static_cast<std::size_t>(e.row->index - 1);
            if (i >= rows->size()) return;
            engine::Group* row = e.row->group.get();
            // A row that fails stays empty; the rest of the table is drawn.
            callProtected("advisor buildings row", [&] {
                const ListRow& r = (*rows)[i];
                const CategoryEntries& c = (inCity ? lists->inCity : lists->notInCity)[r.category];
                if (r.isCategory) {
                    addText(row, 10, categoryRowH / 2, language.translate(c.category), 16, grey, 300, "left");
                    return;
                }
                // The last entries row may be short: with 14 entries, the row starting at 12 ends
                // at min(18, 14) = 14 and draws two. Centres lie at half steps, the first at 36.7
                // and the sixth at 403.3.
                const std::size_t end = std::min(r.first + entriesPerRow, c.entries.size());
                for (std::size_t k = r.first; k < end; ++k)
                    drawEntry(row, c.entries[k], entryW * (static_cast<double>(k - r.first) + 0.5), onTap);
            });
        };
        auto table = engine::widgets::newTableView(group, o);
        // One table row for each ListRow, in the same order. The renderer looks its content up by
        // row number, so an extra or missing row here would shift all the rows after it.
        for (const ListRow& r : *rows) {
            engine::widgets::TableView::RowOptions ro;
            ro.rowHeight = r.isCategory ? categoryRowH : entryRowH;
            ro.rowColor = {0, 0, 0, 0};
            ro.isCategory = r.isCategory;
            table->insertRow(ro);
        }
        (inCity ? inCityList_ : notInCityList_) = table;

        const std::size_t n = lists->size(inCity);
        auto footer = engine::display::newRect(group, left + designW / 4, designH - footerH / 2 - 5,
                                               designW / 2 - 40, footerH);
        footer->setFillColor(0.15f, 0.15f, 0.15f, 1);
        const std::string count =
            n == 0 ? language.translate("none")
                   : comma_value(static_cast<double>(n)) + " " + language.translate("buildings");
        nameText(addText(group, left + designW / 4, designH - footerH / 2 - 5, count, 15, white, 300),
                 inCity ? "inCityCount" : "notInCityCount");
    }
    // Added last so that it lies over the right-hand title, whose text area also reaches to x 940.
    addFilterBox(group);
}

void CityAdvisorScreen::addFilterBox(engine::Group* group) {
    auto box = engine::display::newRoundedRect(group, designW - 95, titlesY, 150, 30, 5);
    box->setFillColor(0.2f, 0.2f, 0.2f, 1);
    box->setStrokeColor(0.5f, 0.5f, 0.5f, 1);
    box->setStrokeWidth(1);
    box->setHitTestable(true);
    box->setName("filterBox");
    // Kept so that chooseFilter can show the new word at once, before the rebuild replaces this
    // text. buildingFilter_ itself stays untranslated.
    filterText_ =
        addText(group, designW - 105, titlesY, language.translate(buildingFilter_), 15, white, 120).text;
    if (auto arrow = uiImage(group, "uparrow", 14, 14)) {
        arrow->setPosition(designW - 35, titlesY);
        arrow->setRotation(180);
    }
    auto self = std::weak_ptr<Scene>(weak_from_this());
    box->addTouchListener([self, this](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Began && !self.expired()) openCategoryFilter();
        return true;
    });
}

void CityAdvisorScreen::allowTapsLater() {
    auto self = std::weak_ptr<Scene>(weak_from_this());
    // Half a second outlasts the 100 ms fade, so the touch that closed the category list does not
    // also open the card of a building beneath it.
    after(500, [self, this] {
        if (!self.expired()) canTapBuilding_ = true;
    });
}

engine::GroupPtr CityAdvisorScreen::openCategoryFilter() {
    // Null when the tab was not built. The return must come before canTapBuilding_ is cleared,
    // since without a pop-up nothing would set it again.
    const engine::GroupPtr& tab = content(buildings);
    if (!tab) return nullptr;
    canTapBuilding_ = false;
    auto popup = engine::display::newGroup(tab.get());
    popup->setName("categoryFilter");
    auto self = std::weak_ptr<Scene>(weak_from_this());
    std::weak_ptr<engine::Group> weak = popup;
    // A touch beside the words cancels: the filter stays as it was. Both ways out, this one and
    // chooseFilter, must call allowTapsLater, or the buildings stay untappable.
    createScreenLock(popup.get(), 0.5, [self, this, weak](engine::TouchEvent& e) {
        if (e.phase != engine::TouchEvent::Phase::Began || self.expired()) return true;
        if (auto p = weak.lock()) fadeAway(p);
        allowTapsLater();
        return true;
    });
    const auto& words = buildingFilterWords();
    // Twelve rows from just under the tab buttons fit the 540-high design.
    const double rowGap = 37, top = tabsY - 3;
    // With twelve words the panel is 37 * 12 + 10 = 454 high and centred at 72 + 37 * 11 / 2 =
    // 275.5, so it runs from 48.5 to 502.5.
    addPanel(popup.get(), 200, rowGap * static_cast<double>(words.size()) + 10, designW - 115,
             top + rowGap * (static_cast<double>(words.size()) - 1) / 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word = words[i];
        const double y = top + rowGap * static_cast<double>(i);
        auto hit = engine::display::newRect(popup.get(), designW - 115, y, 190, rowGap - 2);
        hit->setFillColor(0, 0, 0, 0);
        hit->setHitTestable(true);
        hit->setName("filter:" + word);
        hit->addTouchListener([self, this, word](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Began && !self.expired()) chooseFilter(word);
            return true;
        });
        if (auto mark = uiImage(popup.get(), word == buildingFilter_ ? "on" : "off", 24, 24))
            mark->setPosition(designW - 195, y);
        addText(popup.get(), designW - 175, y, language.translate(word), 15, white, 140, "left");
    }
    popup->setAlpha(0);
    tweenTo(popup, {{"alpha", 1}}, 100);
    return popup;
}

void CityAdvisorScreen::chooseFilter(const std::string& word) {
    buildingFilter_ = word;
    if (filterText_) filterText_->setText(language.translate(word));
    auto self = std::weak_ptr<Scene>(weak_from_this());
    // The choice comes from a listener on a row inside the tab's group, and the rebuild removes
    // everything in that group. The delay lets the listener return before its own object goes.
    after(1, [self, this] {
        if (self.expired()) return;
        if (const engine::GroupPtr& tab = content(buildings)) buildBuildingsTab(tab.get());
    });
    allowTapsLater();
}

engine::GroupPtr CityAdvisorScreen::showBuildingCard(const std::string& code) {
    // The card hangs in root_, not in the tab's group, so a rebuild of the tab leaves it standing.
    // An unknown code, or a call before root_ exists, gives null.
    const BuildingSpec* spec = getBuilding(code);
    if (!spec || !root_) return nullptr;
    auto card = engine::display::newGroup(root_.get());
    card->setName("buildingCard");
    std::weak_ptr<engine::Group> weak = card;
    // Shared by the screen lock and the panel, so a release on either closes the card. The
    // listeners belong to the card's own children, so a strong reference to the card would form a
    // cycle.
    const auto closeOnEnd = [weak](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended)
            if (auto c = weak.lock()) fadeAway(c);
        return true;
    };
    createScreenLock(card.get(), 0.5, closeOnEnd);

    const double cx = designW / 2, cy = designH / 2, w = 560, h = 290;
    const double left = cx - w / 2, top = cy - h / 2;
    if (auto panel = addPanel(card.get(), w, h, cx, cy)) {
        panel->setHitTestable(true);
        panel->addTouchListener(closeOnEnd);
    }
    auto bar = engine::display::newRect(card.get(), cx, top + 20, w - 4, 36);
    bar->setFillColor(0.2f, 0.2f, 0.35f, 1);
    nameText(addText(card.get(), cx, top + 20, language.translate(lower(spec->displayName)), 20,
                     toColor(textColour), w - 80),
             "cardTitle");
    if (auto close = uiImage(card.get(), "close", 30, 30)) close->setPosition(left + w - 22, top + 20);
    addText(card.get(), cx, top + 52, language.translate(spec->type), 15, grey, w - 80);

    // The picture at the left: 240 wide (one tile at 1.5), at most 200 wide and 260 high.
    const PngInfo info = getPngInfo(code);
    // A one-tile picture 160 wide and 150 high starts at 1.5, but 200 / 160 = 1.25 is the smallest
    // of the three limits, so it is drawn 200 x 187.5.
    double scale = info.size == 1 ? 1.5 : 240 / std::max(info.width, 1.0);
    scale = std::min({scale, 200 / std::max(info.width, 1.0), 260 / std::max(info.height, 1.0)});
    if (auto picture = getBuildingImage(code, card.get(), true)) {
        picture->setScale(scale, scale);
        picture->setPosition(left + 130, top + 180 + info.height * scale / 2);
    }

    std::vector<std::pair<std::string, std::string>> lines;
    // Facts that do not apply get no line, and the rest close up. An arcology's second jobs line
    // has an empty label, so its employment word stands under the number. Even a fourth line,
    // centred at top + 179, stays clear of the button, which begins at top + 228.
    if (!countsAsUnlocked(*spec))
        lines.emplace_back(language.translate("unlock"), language.translate("level <>", spec->unlock));
    if (spec->residential > 0)
        lines.emplace_back(language.translate("residents"), comma_value(spec->residential));
    if (spec->jobs > 0) {
        lines.emplace_back(language.translate("employs"), comma_value(spec->jobs));
        if (spec->type == "arcology") lines.emplace_back("", language.translate(spec->employment));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double y = top + 95 + 28 * static_cast<double>(i);
        addText(card.get(), left + 270, y, lines[i].first, 16, grey, 120, "left");
        nameText(addText(card.get(), left + 390, y, lines[i].second, 16, white, 160, "left"), "cardValue");
    }

    ButtonOptions b;
    b.group = card.get();
    b.x = left + w - 110;
    b.y = top + h - 40;
    b.width = 180;
    b.height = 44;
    b.size = 18;
    b.text = language.translate("SHOW ME");
    b.onEvent = [code](const ButtonEvent& e) {
        if (e.phase == "release") openInCatalogue(code);
    };
    if (auto showMe = newButton(b)) showMe->setName("showMe");

    card->setAlpha(0);
    tweenTo(card, {{"alpha", 1}}, 150);
    return card;
}

}  // namespace gridmere
