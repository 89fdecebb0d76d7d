/*
 * Builds the overlay as one root group with five page groups stacked in the same place, and moves
 * between them by fading. A tab's release goes to selectInfoTab, which fades the pages and then
 * starts what VIEWS, LIKES or RATINGS has to load, while the other games are requested at
 * creation. A load sets ready_ to false and its reply sets it back; until then tab changes are
 * refused. Replies hold the scene weakly and are dropped once it is gone, closed or no longer the
 * active scene.
 */
#include "scenes/cityinfo/cityinfo.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_draw.hpp"
#include "engine/json.hpp"
#include "engine/utf8.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "scenes/visiting/cityrow.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

namespace {

constexpr double designW = 960, tabsY = 60, listTop = 90;
// buildMoreGames compares activeScene with this same text written out, so the two must change
// together.
constexpr const char* screenName = "cityInfo";

// The id is the key into tabs_, label and heading are translation keys, and page is a
// CityInfo::Page, which counts from 1.
struct InfoTab {
    const char* id;
    const char* label;
    const char* heading;
    const char* crumb;
    int page;
};
// The order here is the order of the tabs on screen. MORE stands last, so hiding it leaves no gap
// in the row.
constexpr std::array<InfoTab, 5> infoTabs = {{
    {"INFO", "INFO", "your progress", "Viewing city info", CityInfo::Info},
    {"VIEWS", "VIEWS", "city views", "Viewing city views", CityInfo::Views},
    {"LIKES", "LIKES", "city likes", "Viewing city likes", CityInfo::Likes},
    {"RATINGS", "RATINGS", "city rating", "Viewing city ratings", CityInfo::Ratings},
    {"MORE", "MORE GAMES", "more games", "Viewing more games", CityInfo::More},
}};

bool onShow() {
    return sceneManager.activeScene == screenName;
}

}  // namespace

// The name is cleared only while it is still this screen's, so a scene that has already put its
// own name there keeps it.
void CityInfo::exitScene(const SceneEvent&) {
    if (sceneManager.activeScene == screenName) sceneManager.activeScene.reset();
}

void CityInfo::createScene(const SceneEvent&) {
    sceneManager.activeScene = screenName;
    visit_ = VisitFlow(weak_from_this());
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), popupAlpha);
    centrePopup(*root_);

    addCloseIcon(root_.get(), [this] { close(); });
    if (auto h = addText(root_.get(), 20, 25, language.translate("your progress"), 24, accentColour(), 600,
                         "left")) {
        heading_ = h;
        heading_.text->setName("heading");
    }
    // Offline tabs_ stays empty, so selectInfoTab finds no id and returns, and INFO remains the
    // page on show.
    if (_gameOnline) addTabs();

    // Page p lives at pages_[p - 1]. All five exist from the start, with INFO alone opaque, so a
    // later switch is just a change of alpha.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = engine::display::newGroup(root_.get());
        if (i != 0) pages_[i]->setAlpha(0);
    }
    engine::widgets::ScrollViewOptions s;
    s.left = 0;
    // Heights are written for a screen 540 high and scaled to H: with H at 1080 this 100 becomes
    // 200.
    s.top = 100 * H / 540;
    s.width = designW;
    s.height = std::max(H - s.top, 1.0);
    s.verticalScrollDisabled = true;
    s.hideBackground = true;
    s.hideScrollBar = true;
    // The view must exist before getGames is called below, because buildMoreGames drops its reply
    // when there is no view.
    gamesView_ = engine::widgets::newScrollView(pages_[More - 1].get(), s);

    std::weak_ptr<Scene> weak = weak_from_this();
    callProtected("cityinfo", [this, weak] {
        gameStats.getGames([weak](const std::optional<std::vector<GameListEntry>>& entries) {
            if (auto s = std::dynamic_pointer_cast<CityInfo>(weak.lock())) s->buildMoreGames(entries);
        });
        buildTable();
        buildInfoPage();
    });
}

// Lays the tabs out over 920 px between two margins of 20. Four tabs are 230 px apart, with
// centres at 135, 365 and so on; five are 184 px apart.
void CityInfo::addTabs() {
    const bool more = gameStats.level >= 10;
    const double w = (designW - 40) / (more ? 5 : 4);
    for (std::size_t i = 0; i < infoTabs.size(); ++i) {
        const InfoTab& t = infoTabs[i];
        TabButtonOptions b;
        b.group = root_.get();
        b.x = 20 + w / 2 + w * static_cast<double>(i);
        b.y = tabsY;
        b.width = w - 2;
        b.height = 36;
        b.size = 15;
        b.text = language.translate(t.label);
        const std::string id = t.id;
        // The status text belongs to the root group rather than to a page, so a message such as
        // "nothing found" would otherwise stay over the next page.
        b.onPress = [this](const engine::TouchEvent&) { setStatus(""); };
        b.onEvent = [this, id](const ButtonEvent& e) {
            if (e.phase == "release") selectInfoTab(id);
        };
        UiTabButtonPtr tab = newTabButton(b);
        tab->id = id;
        tab->setName(id);
        if (t.page == Info)
            tab->setActive();
        else
            tab->setInactive();
        // Below level 10 the tab is made but hidden. Its place is then past the right edge, and
        // selectInfoTab refuses hidden tabs, so its id does not open the page either.
        if (t.page == More && !more) tab->setVisible(false);
        tabs_[id] = tab;
    }
}

void CityInfo::selectInfoTab(const std::string& id) {
    const auto it = tabs_.find(id);
    if (it == tabs_.end() || !it->second->isVisible() || closed_) return;
    const InfoTab* t = nullptr;
    for (const InfoTab& c : infoTabs)
        if (id == c.id) t = &c;
    // While a reply is awaited the page cannot change, so two loads from the tabs never overlap in
    // list_. A tap on the current tab does not load again.
    if (!t || !ready_ || t->page == page_) return;
    for (auto& [other, tab] : tabs_) {
        if (other == id)
            tab->setActive();
        else
            tab->setInactive();
    }
    crumb(t->crumb);
    setShadowedText(heading_, language.translate(t->heading));
    // Views and likes share one list.
    const auto pageGroupOf = [](int p) { return p == Likes ? Views : p; };
    // Views and Likes both map to the Views group, so going from one to the other fades nothing
    // out and just reloads the shared table.
    for (int p = Info; p <= More; ++p)
        if (pageGroupOf(p) != pageGroupOf(t->page)) tweenTo(pages_[p - 1], {{"alpha", 0}}, 150);
    tweenTo(pages_[pageGroupOf(t->page) - 1], {{"alpha", 1}}, 150, engine::easing::linear, 75);
    page_ = t->page;
    if (page_ == Views) loadVisitsAndLikes("view");
    if (page_ == Likes) loadVisitsAndLikes("likes");
    if (page_ == Ratings) showRatings();
}

void CityInfo::setStatus(const std::string& key, double size) {
    status_.show(root_.get(), key, size);
}

std::string CityInfo::statusText() const {
    return status_.text();
}

// ------------------------------------------------------------------ views and likes

void CityInfo::buildTable() {
    table_ = newCityTable(pages_[Views - 1].get(), listTop, false,
                          [this](engine::widgets::RowEvent& e) { renderRow(e); });
}

void CityInfo::loadVisitsAndLikes(const std::string& action) {
    ready_ = false;
    // renderRow reads this to choose between the likes and the views figure, so it must be set
    // before rows are inserted.
    listAction_ = action;
    setStatus("loading, please wait...");
    // Rows and list_ are emptied together, because a row finds its city by its index in list_.
    if (table_) table_->deleteAllRows();
    list_.clear();
    std::weak_ptr<Scene> weak = weak_from_this();
    gameStats.getVisitsAndLikes(action, [weak](const std::optional<std::vector<CityRow>>& rows) {
        auto s = std::dynamic_pointer_cast<CityInfo>(weak.lock());
        if (!s || !onShow() || s->closed_) return;
        s->setStatus("");
        if (rows) {
            int rank = 0;
            for (const CityRow& r : *rows) {
                // The city goes into list_ before its row is inserted: a row drawn without its
                // entry would be left blank by the range check in renderRow. Ranks start at 1,
                // like row indexes.
                s->list_.push_back(listedCityFromRow(r, ++rank, language.translate("New City"), false));
                engine::widgets::TableView::RowOptions o;
                o.rowHeight = cityRowHeight;
                o.rowColor = {0, 0, 0, 0};
                s->table_->insertRow(o);
            }
        }
        // An absent reply and an empty one both end here with the same message.
        if (s->list_.empty()) s->setStatus("nothing found");
        s->table_->scrollToPosition(0, 0, 600);
        s->ready_ = true;
    });
}

void CityInfo::renderRow(engine::widgets::RowEvent& e) {
    if (!e.row || !e.row->group) return;
    const int index = e.row->index;
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    const ListedCity& city = list_[static_cast<std::size_t>(index - 1)];
    CityRowLook look;
    look.nameText = engine::utf8::sub(city.name, 1, 30);
    look.figureText = comma_value((listAction_ == "likes" ? city.likes : city.views).text());
    look.onVisit = [this, index] { visitCity(index); };
    drawCityRow(e.row->group.get(), index, city, look);
    // The tick marks other players' cities whose actioned is 1; the player's own city gets none.
    if (city.deviceID == _deviceID || city.actioned != 1) return;
    if (auto tick = uiImage(e.row->group.get(), "yes1", 30, 30)) {
        tick->setPosition(designW - 40, cityRowHeight / 2);
        tick->setName("tick");
    }
}

void CityInfo::visitCity(int index) {
    // The index was captured when the row was drawn, and the list may have been cleared or
    // refilled since, so the range is checked again.
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    visit_.visit(list_[static_cast<std::size_t>(index - 1)], root_);
}

// ------------------------------------------------------------------ ratings

void CityInfo::showRatings() {
    ready_ = false;
    // The summary is kept as long as the overlay lives, so a second visit to the page redraws it
    // without another request.
    if (ratings_) return drawRatings();
    setStatus("loading, please wait...", 18);
    std::weak_ptr<Scene> weak = weak_from_this();
    gameStats.getRatings(
        _deviceID,
        [weak](const std::vector<RatingCount>& counts) {
            auto s = std::dynamic_pointer_cast<CityInfo>(weak.lock());
            if (!s || !onShow() || s->closed_) return;
            s->setStatus("");
            if (!s->ratings_) s->ratings_ = summariseRatings(counts);
            s->drawRatings();
        },
        [weak] {
            // Nothing to show: the tabs work again, and the next visit to the page asks again.
            auto s = std::dynamic_pointer_cast<CityInfo>(weak.lock());
            if (!s || !onShow() || s->closed_) return;
            s->setStatus("could not connect to the internet", 18);
            s->ready_ = true;
        });
}

// Needs ratings_ to be set. Both ways out set ready_ to true, which unlocks the tabs after
// showRatings.
void CityInfo::drawRatings() {
    engine::Group* page = pages_[Ratings - 1].get();
    // The page is drawn anew on each visit; without this the texts and bars would pile up.
    page->removeAll();
    const RatingSummary& r = *ratings_;
    addText(page, designW - 40, 100 * H / 540,
            language.translate("city views:") + "  " + comma_value(gameStats.myViews.value_or(0)), 16,
            {1, 1, 1, 1}, 300, "right");
    addText(page, designW - 40, 122 * H / 540,
            language.translate("city likes:") + "  " + comma_value(gameStats.myLikes.value_or(0)), 16,
            {1, 1, 1, 1}, 300, "right");
    if (r.total == 0) {
        addText(page, designW / 2, H / 2 - 15, language.translate("your city has not been rated yet"), 18)
            .text->setName("notRated");
        addText(page, designW / 2, H / 2 + 15,
                language.translate("you can rate other cities when you visit them"), 18);
        ready_ = true;
        return;
    }
    addText(page, 200, 150 * H / 540, engine::json::numberText(r.average), 50).text->setName("average");
    addText(page, 200, 200 * H / 540,
            language.translate(r.total == 1 ? "<> rating" : "<> ratings", comma_value(r.total)), 18)
        .text->setName("count");
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const RatingLine& l = r.lines[i];
        // With H at 540 the lines stand at 150, 210, 270 and so on, 60 px apart.
        const double y = 150 * H / 540 + static_cast<double>(i) * 60 * H / 540;
        if (auto strip = get5StarRatingImage(static_cast<double>(l.rating))) {
            page->insert(strip);
            strip->setPosition(400, y);
        }
        // Lines of 4 and 2 stars get an empty caption, and the check below skips the text for
        // them.
        const char* caption = l.rating == 5   ? "masterful"
                              : l.rating == 3 ? "very good"
                              : l.rating == 1 ? "good"
                                              : "";
        if (*caption) addText(page, 400, y + 20, language.translate(caption), 12);
        BarOptions b;
        b.group = page;
        b.x = 650;
        b.y = y;
        b.width = 250;
        b.height = 24;
        b.text = comma_value(l.number);
        b.size = 14;
        // The percent is used as a fraction of 1, so 0.4 fills two fifths of the bar; the clamp
        // keeps the fill inside it.
        b.scale = std::clamp(l.percent, 0.0, 1.0);
        b.time = 1000;
        if (auto bar = newCoverageBar(b)) bar->setName("bar" + std::to_string(l.rating));
    }
    ready_ = true;
}

void CityInfo::close() {
    // A started visit ends the overlay itself, so closing is refused then. Setting closed_ before
    // the hand-back stops a second tap from handing back twice and makes late replies drop out.
    if (closed_ || visit_.started()) return;
    closed_ = true;
    handBack("");
}

}  // namespace gridmere
