/*
 * Runs the city ranking overlay: a strip of tabs picks a sort key, the server's answer fills a
 * table, and the footer tells the player's rank. A tab press stores the key, clears the rows and
 * sends a request whose answer comes back through showLeaderboardRows. ready_ is false while such
 * a request is out, and pressTab refuses presses until it is true again. list_ and the table are
 * kept in step, so table row n shows list_[n - 1]. Late answers hold only a weak pointer to the
 * screen and are dropped once closed_ is set or another scene is active.
 */
#include "scenes/leaderboard/leaderboard.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/utf8.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "scenes/visiting/cityrow.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

// The scrolling strip places its tabs in this order. An empty label makes an icon tab, so the four
// KZ tabs carry icons too although they get the width of a text tab.
const std::array<LeaderboardTab, 15> leaderboardTabs = {{
    {"KZ", "", "rankkz", 60, 35, "kz", "Gridmere rank"},
    {"KZ250", "", "rankkz250", 60, 35, "kz250", "Gridmere rank"},
    {"KZ500", "", "rankkz500", 60, 35, "kz500", "Gridmere rank"},
    {"KZ750", "", "rankkz750", 60, 35, "kz750", "Gridmere rank"},
    {"VIEWS", "VIEWS", "", 0, 0, "views", "most viewed cities"},
    {"LIKES", "LIKES", "", 0, 0, "likes", "most liked cities"},
    {"RATING", "", "rating", 35, 35, "rating", "highest rated cities"},
    {"RANDOM", "", "random", 35, 35, "random", "search"},
    {"SEARCH", "", "search", 35, 35, "", "search"},
    {"FRIENDS", "FRIENDS", "", 0, 0, "friends", "my friends"},
    {"SCORE", "GAME", "", 0, 0, "score", "top scorers"},
    {"POPULATION", "POP", "", 0, 0, "residential", "most populated cities"},
    {"HAPPINESS", "HAPPY", "", 0, 0, "happiness", "happiest cities"},
    {"ECOLOGY", "ECO", "", 0, 0, "ecology", "most ecological cities"},
    {"NETWORTH", "VALUE", "", 0, 0, "net", "highest city value"},
}};

namespace {

constexpr double designW = 960, stripY = 75, tabH = 36, listTop = 100;
constexpr const char* screenName = "cityLeaderboard";
// The current key between a press on SEARCH and its answer: no tab's key.
constexpr const char* searchPending = "?search";
// The first rank past the 1 to 500 that leaderboardFooter prints, so it selects the "outside the
// top 500" text.
constexpr int outsideTheList = 501;

// Linear search by id; null for an id that is not in the table.
const LeaderboardTab* tabById(const std::string& id) {
    for (const LeaderboardTab& t : leaderboardTabs)
        if (id == t.id) return &t;
    return nullptr;
}

bool isIconTab(const LeaderboardTab& t) {
    return t.label[0] == '\0';
}

}  // namespace

// The limit is exclusive: 1.84 gives the scrolling strip, 1.85 itself the short fixed one.
bool leaderboardScrollsAllTabs(double startVersion) {
    return startVersion < 1.85;
}

// Ranks below 1 count as outside too, so 0 or a negative rank never reaches rank_value.
std::string leaderboardFooter(int myRank) {
    if (myRank >= 1 && myRank <= 500) return language.translate("your rank: <>", rank_value(myRank));
    return language.translate("you are outside the top 500");
}

// The active scene is reset only while it still names this screen; a scene that has already put
// its own name there keeps it.
void CityLeaderboard::exitScene(const SceneEvent&) {
    if (view) view->setVisible(false);
    if (sceneManager.activeScene == screenName) sceneManager.activeScene.reset();
}

// The order matters: activeScene must name this screen before the first load, because
// showLeaderboardRows drops an answer that finds another name there, and the table must exist
// because that method inserts rows without a null check. key_ already starts as "kz", so the load
// is called directly; pressTab("KZ") would return early on the equal key.
void CityLeaderboard::createScene(const SceneEvent&) {
    sceneManager.isOverlay = true;
    sceneManager.activeScene = screenName;
    // Set here and not in a constructor, where weak_from_this() would still be empty.
    visit_ = VisitFlow(weak_from_this());
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get(), popupAlpha);
    centrePopup(*root_);

    addCloseIcon(root_.get(), [this] { close(); });

    table_ = newCityTable(root_.get(), listTop, true, [this](engine::widgets::RowEvent& e) { renderRow(e); });

    if (auto h = addText(root_.get(), 20, 25, language.translate("Gridmere rank"), 24, accentColour(), 600,
                         "left")) {
        heading_ = h;
        heading_.text->setName("heading");
    }

    footer_ = engine::display::newGroup(root_.get());
    footer_->setName("footer");
    addPanel(footer_.get(), 350, 34, designW / 2, H - 20);
    footerText_ = addText(footer_.get(), designW / 2, H - 20, std::string(" "), 14).text;

    addTabStrip();
    activateOnly("KZ");
    crumb("Leaderboard is loading KZ");
    loadLeaderboard("kz");
}

// Builds one of two layouts and fills tabs_ with a button for every entry of leaderboardTabs,
// shown or hidden. In the scrolling layout the tabs are children of strip_ inside the scroll view,
// so their positions count from its left edge; otherwise they are placed in the coordinates of
// root_.
void CityLeaderboard::addTabStrip() {
    const bool all = leaderboardScrollsAllTabs(gameStats.startVersion);
    engine::Group* parent = root_.get();
    double stripLeft = 20;
    if (all) {
        engine::widgets::ScrollViewOptions s;
        s.left = 55;
        s.top = stripY - tabH / 2;
        s.width = designW - 110;
        s.height = tabH;
        s.verticalScrollDisabled = true;
        s.hideBackground = true;
        s.hideScrollBar = true;
        // Room for twelve tabs of 105 and the three narrow ones of 73.5, 1480.5 in all, seen
        // through a window 850 wide.
        s.scrollWidth = 12 * 105 + 3 * 73.5;
        stripView_ = engine::widgets::newScrollView(root_.get(), s);
        strip_ = engine::display::newGroup(nullptr);
        stripView_->insert(strip_);
        parent = strip_.get();
        stripLeft = 0;
    } else {
        strip_ = engine::display::newGroup(root_.get());
        parent = strip_.get();
    }
    // In the fixed layout seven tabs of 710 / 7 (about 101.4) and three of 70 take 920, which runs
    // from 20 to 940 and leaves equal margins in the 960 design width.
    const double textW = all ? 105 : (designW - 250) / 7;
    const double iconW = all ? 73.5 : 70;
    // The newer strip: the seven text and rank tabs, then the three icon tabs; the rest hidden.
    std::vector<std::string> order;
    if (all) {
        for (const LeaderboardTab& t : leaderboardTabs) order.push_back(t.id);
    } else {
        order = {"KZ", "KZ250", "KZ500", "KZ750", "VIEWS", "LIKES", "FRIENDS", "RATING", "RANDOM", "SEARCH"};
    }
    double x = stripLeft;
    const double y = all ? tabH / 2 : stripY;
    // Takes the left edge and converts it to a centre; 2 units of the width stay free as a gap.
    // With left 0 and width 105 the button is centred on 52.5 and is 103 wide.
    auto make = [&](const LeaderboardTab& t, double width, double left, bool shown) {
        TabButtonOptions b;
        b.group = parent;
        b.x = left + width / 2;
        b.y = y;
        b.width = width - 2;
        b.height = tabH;
        b.size = 13;
        if (!isIconTab(t)) b.text = language.translate(t.label);
        // Copied into a string so that the handler, which outlives this loop, owns its id.
        const std::string id = t.id;
        b.onEvent = [this, id](const ButtonEvent& e) {
            if (e.phase == "release") pressTab(id);
        };
        UiTabButtonPtr tab = newTabButton(b);
        tab->id = id;
        tab->setName(id);
        if (isIconTab(t))
            if (auto icon = uiImage(tab.get(), t.icon, t.iconW, t.iconH)) icon->setName(t.icon);
        tab->setVisible(shown);
        tabs_[id] = tab;
    };
    for (const std::string& id : order) {
        const LeaderboardTab& t = *tabById(id);
        // Width goes by id and not by isIconTab, since the KZ tabs are icon tabs as well but take
        // the wide slot. In the scrolling strip RATING therefore starts at 6 * 105 = 630 and
        // RANDOM at 703.5.
        const bool icon =
            std::string(t.id) == "RATING" || std::string(t.id) == "RANDOM" || std::string(t.id) == "SEARCH";
        const double w = icon ? iconW : textW;
        make(t, w, x, true);
        x += w;
    }
    // The tabs left out of the fixed strip are still made, hidden at the left end; pressTab turns
    // them down because they are not visible.
    for (const LeaderboardTab& t : leaderboardTabs)
        if (!tabs_.count(t.id)) make(t, textW, 0, false);

    if (!all) return;
    previousArrow_ = uiImage(root_.get(), "previous", 35, 35);
    nextArrow_ = uiImage(root_.get(), "next", 35, 35);
    // A finished touch jumps to that end of the strip, dims the arrow just used and brightens the
    // other. The strip starts at its left end, so "previous" starts dimmed.
    auto arm = [this](const engine::DisplayPtr& arrow, bool toLeft, double px) {
        if (!arrow) return;
        arrow->setPosition(px, stripY);
        arrow->setHitTestable(true);
        arrow->setName(toLeft ? "previous" : "next");
        arrow->addTouchListener([this, toLeft](engine::TouchEvent& e) {
            if (e.phase != engine::TouchEvent::Phase::Ended || !stripView_) return true;
            stripView_->scrollTo(toLeft ? "left" : "right", 200);
            if (previousArrow_) previousArrow_->setAlpha(toLeft ? 0.3 : 1);
            if (nextArrow_) nextArrow_->setAlpha(toLeft ? 1 : 0.3);
            return true;
        });
    };
    arm(previousArrow_, true, 27);
    arm(nextArrow_, false, designW - 27);
    if (previousArrow_) previousArrow_->setAlpha(0.3);
}

// Hidden tabs are included, so at most one button is active; an unknown id leaves all of them
// inactive.
void CityLeaderboard::activateOnly(const std::string& id) {
    for (auto& [tabId, tab] : tabs_) {
        if (tabId == id)
            tab->setActive();
        else
            tab->setInactive();
    }
}

void CityLeaderboard::setHeading(const std::string& key) {
    setShadowedText(heading_, language.translate(key));
}

void CityLeaderboard::setStatus(const std::string& key) {
    status_.show(root_.get(), key);
}

std::string CityLeaderboard::statusText() const {
    return status_.text();
}

void CityLeaderboard::setFooter(const std::string& text, bool shown) {
    if (footerText_) footerText_->setText(text);
    if (footer_) footer_->setVisible(shown);
}

bool CityLeaderboard::footerShown() const {
    return footer_ && footer_->isVisible();
}

std::string CityLeaderboard::footerText() const {
    return footerText_ ? footerText_->text() : std::string();
}

// Both are emptied together, because renderRow and the row handlers look cities up in list_ by row
// index.
void CityLeaderboard::clearRows() {
    if (table_) table_->deleteAllRows();
    list_.clear();
}

// Ignored while a request is running, after closing, and for unknown or hidden tabs.
void CityLeaderboard::pressTab(const std::string& id) {
    if (!ready_ || closed_) return;
    const auto it = tabs_.find(id);
    const LeaderboardTab* t = tabById(id);
    if (it == tabs_.end() || !t || !it->second->isVisible()) return;
    setStatus("");
    if (id == "SEARCH") {
        activateOnly(id);
        // Replaces the former key so that any tab works again if the dialog yields no text. Going
        // from VIEWS to SEARCH and back to VIEWS compares "?search" with "views" and reloads; with
        // the old key kept, the press would return early and SEARCH would stay lit.
        key_ = searchPending;
        setHeading(t->heading);
        searchCities();
        return;
    }
    // Pressing the current tab again loads nothing, except RANDOM, where each press asks for a new
    // list.
    if (id != "RANDOM" && key_ == t->key) return;
    crumb("Leaderboard " + id + " is loading ");
    activateOnly(id);
    key_ = t->key;
    setHeading(t->heading);
    loadLeaderboard(key_);
}

namespace {

// The answer of a list request: the player's rank is forgotten whether or not the screen is still
// there to show the rows.
CityRowsCallback answerTo(std::weak_ptr<Scene> screen) {
    // The weak pointer lets the screen be destroyed while the request is still out.
    return [screen](const std::optional<std::vector<CityRow>>& rows) {
        gameStats.myRank = outsideTheList;
        auto s = std::dynamic_pointer_cast<CityLeaderboard>(screen.lock());
        if (s) s->showLeaderboardRows(rows);
    };
}

}  // namespace

// The footer changes its text but keeps its visibility, since only the answer decides whether it
// is shown. "friends" has a request of its own; other keys are passed on as the sort key.
void CityLeaderboard::loadLeaderboard(const std::string& key) {
    setFooter(language.translate("calculating..."), footerShown());
    ready_ = false;
    setStatus("loading, please wait...");
    clearRows();
    if (key == "friends")
        gameStats.getFriends(answerTo(weak_from_this()));
    else
        gameStats.getLeaderboard(key, answerTo(weak_from_this()));
}

void CityLeaderboard::searchCities() {
    std::weak_ptr<Scene> weak = weak_from_this();
    search_ = textentry::create("city name", "SEARCH", "", [weak](const std::string& text) {
        auto s = std::dynamic_pointer_cast<CityLeaderboard>(weak.lock());
        // An empty entry changes nothing: the old rows stay and key_ remains the pending mark.
        if (!s || text.empty() || s->closed_) return;
        s->setFooter("", s->footerShown());
        s->key_ = "search";
        s->ready_ = false;
        s->setStatus("loading, please wait...");
        s->clearRows();
        gameStats.searchLeaderboard(text, answerTo(weak));
    });
}

// Missing rows and an empty list end alike, with "nothing found" and ready_ true, so the tabs work
// again after a failed request.
void CityLeaderboard::showLeaderboardRows(const std::optional<std::vector<CityRow>>& rows) {
    gameStats.myRank = outsideTheList;
    if (sceneManager.activeScene != screenName || closed_) return;
    setStatus("");
    clearRows();
    if (rows) {
        int rank = 0;
        for (const CityRow& r : *rows) {
            ++rank;
            // The city goes into list_ before its row is inserted, because renderRow draws nothing
            // for an index beyond the list.
            list_.push_back(listedCityFromRow(r, rank, "New City", true));
            // Rank is the position in the answer: the player's city in seventh place gives 7.
            // Search, random and friends lists set it too, but the footer is hidden for them.
            if (list_.back().deviceID == _deviceID) gameStats.myRank = rank;
            engine::widgets::TableView::RowOptions o;
            o.rowHeight = cityRowHeight;
            o.rowColor = {0, 0, 0, 0};
            o.params.set("deviceID", list_.back().deviceID);
            table_->insertRow(o);
        }
    }
    if (list_.empty()) setStatus("nothing found");
    table_->scrollToPosition(0, 0, 600);
    ready_ = true;
    const bool unranked = key_ == "search" || key_ == "random" || key_ == "friends";
    setFooter(leaderboardFooter(gameStats.myRank), !unranked);
    crumb("Leaderboard loaded");
}

// Draws one row from list_; row indices start at 1, so row 1 shows list_[0]. The handlers keep the
// city's deviceID instead of the index, because removing a friend shifts the rows below it.
void CityLeaderboard::renderRow(engine::widgets::RowEvent& e) {
    if (!e.row || !e.row->group) return;
    const int index = e.row->index;
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    const ListedCity& city = list_[static_cast<std::size_t>(index - 1)];
    const bool own = city.deviceID == _deviceID;
    const bool friends = key_ == "friends";
    CityRowLook look;
    look.nameText = own ? language.translate("you") : engine::utf8::sub(city.name, 1, 40);
    look.nameSize = own ? 20 : 18;
    // City value gets a dollar sign and separators, a rating is shown as received, and other
    // figures get separators only.
    look.figureText = key_ == "net"      ? "$" + comma_value(city.value.text())
                      : key_ == "rating" ? city.value.text()
                                         : comma_value(city.value.text());
    look.shiftLeft = friends ? 40 : 0;
    const std::string id = city.deviceID;
    look.onVisit = [this, id] {
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (list_[i].deviceID == id) return visitLeaderboardCity(static_cast<int>(i) + 1);
    };
    drawCityRow(e.row->group.get(), index, city, look);

    // The remove icon appears only in the friends list, on cities that are still friends, and not
    // on the player's own row.
    if (!friends || own || !isFriend(gameStats.friends, id)) return;
    auto close = uiImage(e.row->group.get(), "close", 36, 36);
    if (!close) return;
    close->setPosition(designW - 45, cityRowHeight / 2);
    close->setHitTestable(true);
    close->setName("removeFriend");
    close->addTouchListener([this, id](engine::TouchEvent& t) {
        if (t.phase != engine::TouchEvent::Phase::Ended) return true;
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (list_[i].deviceID == id) {
                removeFriend(static_cast<int>(i) + 1);
                // The loop must stop here, as removeFriend may already have erased an entry of
                // list_.
                break;
            }
        return true;
    });
}

// The friend is removed and the data saved before the slide begins, so closing the screen during
// the animation skips only the row's removal.
void CityLeaderboard::removeFriend(int index) {
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    const std::string id = list_[static_cast<std::size_t>(index - 1)].deviceID;
    if (!isFriend(gameStats.friends, id)) return;
    gameStats.removeFriend(id);
    gameStats.saveData();
    // The row slides out to the left and up, then goes; by then other rows may have gone too, so
    // it is found again by its city.
    std::weak_ptr<Scene> weak = weak_from_this();
    const auto remove = [weak, id] {
        auto s = std::dynamic_pointer_cast<CityLeaderboard>(weak.lock());
        if (!s || s->closed_) return;
        for (std::size_t i = 0; i < s->list_.size(); ++i) {
            if (s->list_[i].deviceID != id) continue;
            s->list_.erase(s->list_.begin() + static_cast<std::ptrdiff_t>(i));
            s->table_->deleteRow(static_cast<int>(i) + 1);
            s->table_->reloadData();
            return;
        }
    };
    engine::widgets::TableRow* row = table_ ? table_->row(index) : nullptr;
    // Without a drawn row there is nothing to slide, so the entry is removed at once.
    if (!row || !row->group) return remove();
    tweenTo(row->group, {{"x", row->group->x() - designW}, {"y", row->group->y() - cityRowHeight}}, 400,
            engine::easing::linear, 0, remove);
}

void CityLeaderboard::visitLeaderboardCity(int index) {
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    visit_.visit(list_[static_cast<std::size_t>(index - 1)], view);
}

// Hands back once only, and not after a visit has started, since the visit then ends the screen.
// Setting closed_ first makes late answers, search entries and row removals return early.
void CityLeaderboard::close() {
    if (closed_ || visit_.started()) return;
    closed_ = true;
    handBack("leaderboardClosed");
}

}  // namespace gridmere
