/*
 * Builds the notification list, draws its rows and pays out their gifts. `list_` is the centre: a
 * table row carries only its 1-based index, and drawing, tapping and collecting each look the
 * entry up by it. The help entry goes in first, then the server's answer is appended when it
 * arrives. What a row is gets worked out from its gift and the record of collected ids, not
 * stored. Money and gold are credited, recorded and saved here, while a building is handed back
 * with its notification's id.
 */
#include "scenes/notifications/notifications.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"
#include "utils/texturebuffer.hpp"

namespace gridmere {

using namespace notificationlimits;

namespace {

// The width the row layout is measured in; renderRow scales its text widths from it to W.
constexpr double designW = 960;
constexpr const char* screenName = "systemNotifications";
constexpr engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                               static_cast<float>(textColour.b), 1};

// createScene sets the name and exitScene clears it, so this turns false on leaving even while the
// scene object still lives.
bool isScreenUp() {
    return sceneManager.activeScene && *sceneManager.activeScene == screenName;
}

// The finite test matters because infinity equals its own floor. 5 passes; 0, 0.5, NaN and a
// missing value fail.
bool isWholeAbove0(const std::optional<double>& v) {
    return v && std::isfinite(*v) && *v > 0 && *v == std::floor(*v);
}

std::string quoted(double id) {
    return "'" + engine::json::numberText(id) + "'";
}

}  // namespace

// ------------------------------------------------------------------ the rules of the list

NotificationRow helpNotification() {
    // The zero amounts and empty building make giftOf find no gift, so kindOf goes on to
    // `imageurl` and calls this a link row. Its empty `url` is what makes onRowTap contact
    // support.
    NotificationRow r;
    r.id = 1;
    r.header = language.translate("need help?");
    r.text = language.translate(
        "If you need help with your game then please tap here to contact our support team.");
    r.url = "";
    r.imageurl = "help";
    r.money = 0;
    r.gold = 0;
    r.building = "";
    r.notificationdate = static_cast<double>(gameStats.gameTime);
    r.expirydate = static_cast<double>(gameStats.gameTime);
    r.fbOnly = false;
    return r;
}

// Limits are tested along with the kind, so a failed amount falls through to the next: money
// 200000000 with gold 3 gives 3 gold, while money 500 with gold 3 gives 500 money. A gift that
// tests true implies that `id` is set, and callers dereference it on that ground.
NotificationGift giftOf(const NotificationRow& row) {
    NotificationGift g;
    if (!isWholeAbove0(row.id)) return g;
    if (isWholeAbove0(row.money) && *row.money <= maxMoney) {
        g.kind = NotificationGift::Kind::Money;
        g.amount = *row.money;
    } else if (isWholeAbove0(row.gold) && *row.gold <= maxGold) {
        g.kind = NotificationGift::Kind::Gold;
        g.amount = *row.gold;
    } else if (row.building.isText() && !row.building.text().empty() && getBuilding(row.building.text())) {
        g.kind = NotificationGift::Kind::Building;
        g.building = row.building.text();
    }
    return g;
}

bool isNotificationCollected(double id) {
    return gameStats.notificationsCollected.find(quoted(id)) != std::string::npos;
}

// With '1' recorded, adding 12 gives '1','12'. Duplicates are not looked for here; onCollect
// checks before it calls.
void recordNotificationCollected(double id) {
    std::string& ids = gameStats.notificationsCollected;
    if (!ids.empty()) ids += ",";
    ids += quoted(id);
}

// A text 100 high gives a row of 150; one 60 high would give 110 and is raised to 140.
double notificationRowHeight(const NotificationRow& row) {
    const auto layout = engine::measureText(row.text.text(), textFont, 17, 750, engine::TextAlign::Left);
    return std::max(minRowHeight, layout.height + 50);
}

std::string notificationIcon(const std::string& imageurl) {
    static const std::pair<const char*, const char*> icons[] = {
        {"facebook", "buttonviewfacebook"},       {"twitter", "buttonviewtwitter"},
        {"instagram", "buttonviewinstagram"},     {"feedback", "buttonviewfeedback"},
        {"question", "buttonviewquestion"},       {"discord", "buttonviewdiscord"},
        {"information", "buttonviewinformation"}, {"help", "buttoncontactsupport"}};
    // The first word in table order wins, wherever it stands in the name: one holding both "help"
    // and "facebook" gets the facebook icon.
    for (const auto& [word, icon] : icons)
        if (imageurl.find(word) != std::string::npos) return icon;
    return "";
}

// ------------------------------------------------------------------ the screen

void SystemNotifications::createScene(const SceneEvent&) {
    root_ = engine::display::newGroup(view.get());
    createScreenLock(root_.get());
    centrePopup(*root_);
    // Set before any row is added or the server asked: renderRow and the answer's callback both do
    // nothing unless this screen is the active one.
    sceneManager.isOverlay = true;
    sceneManager.activeScene = screenName;

    addText(root_.get(), 20, 25, language.translate("notifications"), 24, accent, 400, "left");
    if (auto closeIcon = uiImage(root_.get(), "close", 50, 50)) {
        closeIcon->setPosition(designW - 35, 25);
        closeIcon->setName("close");
        // The callbacks hold the scene weakly and test that before using `this`, so they neither
        // keep it alive nor touch it after its end.
        std::weak_ptr<Scene> weak = weak_from_this();
        onEnded(closeIcon, [weak, this] {
            if (!weak.expired()) close();
        });
    }

    engine::widgets::TableViewOptions o;
    // Centres the list on the 960-wide layout; a W of 1100 gives -70, which reaches past the
    // layout on both sides.
    o.left = (designW - W) / 2;
    o.top = 50;
    o.width = W;
    o.height = H - 50;
    o.hideBackground = true;
    o.hideScrollBar = true;
    o.momentum = true;
    std::weak_ptr<Scene> weak = weak_from_this();
    o.onRowRender = [weak, this](engine::widgets::RowEvent& e) {
        if (weak.expired()) return;
        callProtected("notification row", [&] { renderRow(e); });
    };
    o.onRowTouch = [weak, this](engine::widgets::RowEvent& e) {
        if (weak.expired() || e.phase != engine::widgets::RowEvent::Phase::Tap || !e.row) return;
        onRowTap(static_cast<int>(e.row->params.number("index")));
    };
    table_ = engine::widgets::newTableView(root_.get(), o);

    // Bypasses the filter in receive, and must come before loadNotifications so that help is entry
    // 1.
    list_.push_back(helpNotification());
    addRow(1, helpRowHeight);
    loadNotifications();
}

void SystemNotifications::exitScene(const SceneEvent&) {
    sceneManager.activeScene.reset();
}

void SystemNotifications::close() {
    handBack("");
}

void SystemNotifications::loadNotifications() {
    std::weak_ptr<Scene> weak = weak_from_this();
    gameStats.getSystemNotifications([weak, this](const std::optional<std::vector<NotificationRow>>& rows) {
        // The highest id counts even when the screen has gone: the badge counts from it.
        if (rows)
            for (const NotificationRow& r : *rows)
                if (r.id) gameStats.noteNotification(*r.id);
        // The loop above uses no member of the scene and may run after its end; from here on the
        // scene must be alive and on screen.
        if (weak.expired() || !isScreenUp()) return;
        receive(rows);
    });
}

void SystemNotifications::receive(const std::optional<std::vector<NotificationRow>>& rows) {
    if (rows) {
        // One reading of the time serves the whole answer, so its rows are all judged by the same
        // moment.
        const double now = static_cast<double>(gameStats.gameTime);
        for (const NotificationRow& r : *rows) {
            if (!isNotificationShown(r, now)) continue;
            // The entry goes in before its row, since drawing the row looks it up. The size after
            // the push is the 1-based index: the first one shown gets 2, and a skipped one uses up
            // no index. The push may move the list's storage, so keep no reference into it across
            // calls.
            list_.push_back(r);
            addRow(static_cast<int>(list_.size()), notificationRowHeight(r));
        }
    }
    // Also reached when there was no answer; the list then holds just the help entry.
    if (table_) table_->scrollTo("top", 600);
}

void SystemNotifications::addRow(int index, double height) {
    if (!table_) return;
    engine::widgets::TableView::RowOptions ro;
    ro.rowHeight = height;
    // Transparent, as renderRow draws its own panel.
    ro.rowColor = {0, 0, 0, 0};
    ro.params.set("index", index);
    table_->insertRow(ro);
}

// Worked out anew on each call, so an entry whose gift has just been recorded stops being a gift
// at once: with an `imageurl` it answers taps as a link, although its row is not redrawn. An index
// out of range gives Plain, which onRowTap relies on as its bounds check.
SystemNotifications::RowKind SystemNotifications::kindOf(int index) const {
    if (index < 1 || index > static_cast<int>(list_.size())) return RowKind::Plain;
    const NotificationRow& r = list_[static_cast<std::size_t>(index - 1)];
    if (giftOf(r) && !isNotificationCollected(*r.id)) return RowKind::Gift;
    if (!r.imageurl.text().empty()) return RowKind::Link;
    return RowKind::Plain;
}

void SystemNotifications::renderRow(engine::widgets::RowEvent& e) {
    if (!isScreenUp() || !e.row || !e.row->group) return;
    const int index = static_cast<int>(e.row->params.number("index"));
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    const NotificationRow& r = list_[static_cast<std::size_t>(index - 1)];
    engine::Group* row = e.row->group.get();
    const double h = e.row->height;
    addPanel(row, W - 40, h - 10, W / 2, h / 2, 1, 10);

    // Scales text widths to the real list: with W 1200, k is 1.25 and 560 becomes 700. Heights and
    // the left-hand positions stay unscaled.
    const double k = W / designW;
    auto texts = [&](double x, double headerW, double textW) {
        auto header = addText(row, x, 20, r.header.text(), 22, accent, headerW, "left", "top");
        auto body = addText(row, x, 55, r.text.text(), 17, {1, 1, 1, 1}, textW, "left", "top");
        for (const auto& t : {header, body}) {
            if (!t) continue;
            // showCollected finds text and shadow by this name and must move both; "picture" and
            // "collect" below serve it in the same way.
            t.text->setName("words");
            t.shadow->setName("words");
        }
    };
    switch (kindOf(index)) {
        case RowKind::Gift: {
            const NotificationGift gift = giftOf(r);
            engine::DisplayPtr picture;
            if (gift.kind == NotificationGift::Kind::Building) {
                const PngInfo info = getPngInfo(gift.building);
                // The floor of 1 keeps the divisions below from dividing by zero when a size is 0.
                const double w = std::max(info.width, 1.0), ph = std::max(info.height, 1.0);
                // Fits the width to 80, then shrinks further if the height would pass the row's
                // less 20. A 160 x 400 picture in a row of 140: 0.5 would make it 200 high, over
                // 120, so the factor becomes 0.3 and the size 48 x 120 before yScaleOffset.
                double f = 80 / w;
                if (f * ph > h - 20) f = (h - 20) / ph;
                if (auto tex = textureBuffer.getTextureFromTextureBuffer(getBuildingPNGName(gift.building))) {
                    auto img = engine::display::newImage(row, tex);
                    img->setSize(w * f, ph * f * yScaleOffset);
                    picture = img;
                } else {
                    picture = uiImage(row, "tmp", 80, 80);
                }
            } else {
                picture = uiImage(row, gift.kind == NotificationGift::Kind::Money ? "money" : "gold", 80, 80);
            }
            if (picture) {
                picture->setPosition(80, h / 2);
                picture->setName("picture");
            }
            texts(140, 660 * k, 560 * k);
            ButtonOptions b;
            b.group = row;
            b.x = W - 130;
            b.y = h / 2;
            b.width = 170;
            b.height = 46;
            b.font = textFont;
            b.size = 13;
            b.text = language.translate("COLLECT");
            std::weak_ptr<Scene> weak = weak_from_this();
            // Captures the index and not the entry, because a reference into `list_` can go stale
            // when the list grows.
            b.onEvent = [weak, this, index](const ButtonEvent& be) {
                if (be.phase == "release" && !weak.expired()) onCollect(index);
            };
            if (auto button = newButton(b)) {
                button->setName("collect");
                button->id = gift.kind == NotificationGift::Kind::Money  ? "MONEY"
                             : gift.kind == NotificationGift::Kind::Gold ? "GOLD"
                                                                         : "BUILDING";
            }
            break;
        }
        case RowKind::Link: {
            const std::string icon = notificationIcon(r.imageurl.text());
            if (auto img = uiImage(row, icon.empty() ? "tmp" : icon, 60, 60)) {
                img->setPosition(70, h / 2);
                img->setName("icon");
            }
            texts(120, 750 * k, 750 * k);
            break;
        }
        case RowKind::Plain:
            texts(40, 840 * k, 840 * k);
            break;
    }
}

void SystemNotifications::onRowTap(int index) {
    // Passing this test also proves the index in range for the lookup below.
    if (kindOf(index) != RowKind::Link) return;
    const std::string url = list_[static_cast<std::size_t>(index - 1)].url.text();
    if (url.empty()) {
        contactSupport(false);
    } else if (isOpenableLink(url)) {
        engine::device::openUrl(url);
    } else {
        engine::console::print("notification link not opened: " + url);
    }
}

void SystemNotifications::onCollect(int index) {
    if (index < 1 || index > static_cast<int>(list_.size())) return;
    // Stops a second press in this opening. A building needs it most: its id is not recorded here,
    // so the collected check below would let it through again.
    if (std::find(used_.begin(), used_.end(), index) != used_.end()) return;
    const NotificationRow& r = list_[static_cast<std::size_t>(index - 1)];
    const NotificationGift gift = giftOf(r);
    // The same notification twice in one answer is paid once.
    if (!gift || isNotificationCollected(*r.id)) return;
    used_.push_back(index);
    if (gift.kind == NotificationGift::Kind::Building) {
        handBack("buildingFromNotification", {{"building", gift.building}, {"notificationID", *r.id}});
        return;
    }
    // The cast loses nothing: giftOf admits whole amounts up to 100000000 only.
    const auto whole = static_cast<std::int64_t>(gift.amount);
    if (gift.kind == NotificationGift::Kind::Money)
        gameStats.addMoney(whole);
    else
        gameStats.addGold(whole);
    // Recorded before saving, so that the credit and the mark that it was paid go into the same
    // save.
    recordNotificationCollected(*r.id);
    gameStats.saveData();
    // The gift is already paid and saved; a missing table or row costs only the animation.
    if (!table_) return;
    if (engine::widgets::TableRow* row = table_->row(index); row && row->group) {
        engine::Group* g = row->group.get();
        callProtected("notification collected", [this, g] { showCollected(g); });
    }
}

// Runs in steps: the tick fades in over the picture (250 ms), the picture fades out (500), then
// the tick does (500) while the words slide 90 left in the second half of that. In all 1250 ms.
void SystemNotifications::showCollected(engine::Group* row) {
    engine::DisplayPtr button, picture;
    std::vector<engine::DisplayPtr> words;
    for (std::size_t i = 0; i < row->numChildren(); ++i) {
        const engine::DisplayPtr& c = row->child(i);
        if (c->name() == "collect") button = c;
        if (c->name() == "picture") picture = c;
        if (c->name() == "words") words.push_back(c);
    }
    if (button) {
        // Takes no more presses during its fade.
        button->setHitTestable(false);
        tweenTo(button, {{"alpha", 0}}, 500);
    }
    auto tick = uiImage(row, "yes1", 60, 60);
    if (!tick) return;
    if (picture) tick->setPosition(picture->x(), picture->y());
    tick->setAlpha(0);
    // Held weakly because the row's objects may go before the steps have finished.
    std::weak_ptr<engine::DisplayObject> weakTick = tick, weakPicture = picture;
    std::vector<std::weak_ptr<engine::DisplayObject>> weakWords(words.begin(), words.end());
    tweenTo(tick, {{"alpha", 1}}, 250, engine::easing::linear, 0, [weakTick, weakPicture, weakWords] {
        tweenTo(weakPicture.lock(), {{"alpha", 0}}, 500, engine::easing::linear, 0, [weakTick, weakWords] {
            tweenTo(weakTick.lock(), {{"alpha", 0}}, 500);
            // `x` is read when the slide is set up, so the 90 counts from where each word then
            // stands.
            for (const auto& w : weakWords)
                if (auto o = w.lock()) tweenTo(o, {{"x", o->x() - 90}}, 250, engine::easing::linear, 250);
        });
    });
}

}  // namespace gridmere
