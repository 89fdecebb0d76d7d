// The statistics overlay's trading tab: the four resources' rows, the income and cost of a
// settlement, and what a confirmed trade changes.
#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tradingtab.hpp"
#include "simulation/statistics.hpp"
#include "simulation/trade.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/popup.hpp"

namespace gridmere {

namespace {

using namespace tradecolours;

// One tradeable resource: its figures in gameStats, its price and its pictures.
struct Resource {
    const char* id;
    // Member pointers let the same code read and write the figures of whichever resource is
    // chosen.
    double GameStats::*supply;
    double GameStats::*demand;
    double GameStats::*selling;
    double GameStats::*buying;
    double price;
    const char* icon;
};

// The order here is the order of the rows: tradeTable() and buildTradingTab() both pair entry i
// with row i, so a row and its icon match only by position.
const Resource resources[] = {
    {"power", &GameStats::power, &GameStats::powerRequired, &GameStats::powerSelling, &GameStats::powerBuying,
     sellPrice.power, "buildinginfo2"},
    {"water", &GameStats::water, &GameStats::waterRequired, &GameStats::waterSelling, &GameStats::waterBuying,
     sellPrice.water, "buildinginfo3"},
    {"trash", &GameStats::trash, &GameStats::trashRequired, &GameStats::trashSelling, &GameStats::trashBuying,
     sellPrice.trash, "buildinginfo5"},
    {"food", &GameStats::food, &GameStats::foodRequired, &GameStats::foodSelling, &GameStats::foodBuying,
     sellPrice.food, "buildinginfo6"},
};

const Resource* resourceOf(const std::string& id) {
    for (const Resource& r : resources)
        if (id == r.id) return &r;
    return nullptr;
}

// part / whole x 100, rounded, within 0 .. top; a part of nothing is all of it.
double share(double part, double whole, double top) {
    // 30 of 120 gives 25. With nothing to divide by, 5 of 0 gives `top`, and 0 of 0 gives 0.
    const double p = whole > 0 ? part / whole * 100 : (part > 0 ? top : 0);
    return std::round(std::clamp(p, 0.0, top));
}

// A figure of a row with its share in small accent-coloured text to its right.
void figureWithShare(engine::Group& g, double x, double y, double value, bool isSigned, double percent,
                     const engine::Color& colour, double sx) {
    addStatsCell(g, x, y, value, statsValueSize, colour, 90 * sx, "right", true, isSigned);
    // showZero is set so that a share rounded down to nothing reads "0%" and not a bare "%".
    auto t = engine::display::newText(&g, formatStatsNumber(percent, false, true) + "%", x + 50 * sx, y,
                                      textFont, statsHeaderSize - 2, 0, engine::TextAlign::Left);
    t->setAnchor(0, 0.5);
    t->setFillColor(accent);
}

void settlementPanel(engine::Group& g, double x, double y, double sx, const std::string& key,
                     const std::string& amount, const engine::Color& colour) {
    addPanel(&g, 380 * sx, 50, x, y, 1, 6);
    addStatsCell(g, x - 90 * sx, y, language.translate(key), statsValueSize, white, 180 * sx, "left", false);
    addStatsCell(g, x + 90 * sx, y, amount, statsValueSize + 3, colour, 160 * sx, "right", false);
}

}  // namespace

// Takes one snapshot of gameStats without changing it. The available amount, income and cost come
// from the stored amounts; only afterwards are the row's selling and buying cut to their limits.
TradeTable tradeTable() {
    const GameStats& g = gameStats;
    TradeTable table;
    for (std::size_t i = 0; i < 4; ++i) {
        const Resource& r = resources[i];
        TradeRow& row = table.rows[i];
        row.id = r.id;
        row.total = g.*r.supply;
        row.using_ = g.*r.demand;
        row.buying = g.*r.buying;
        row.selling = g.*r.selling;
        row.sellFor = r.price;
        row.available = row.total - row.using_ - row.selling;
        // Selling and buying use the same price, so 10 sold and 10 bought of one resource cancel
        // out between income and cost.
        table.income += row.selling * row.sellFor;
        table.cost += row.buying * row.sellFor;
        // What the next statistics run will leave of the stored amounts.
        if (row.selling > row.total - row.using_) row.selling = std::max(0.0, row.total - row.using_);
        // With a total of 100 and 80 in use, a stored sale of 30 is cut to 20 above; a purchase is
        // limited by the city's use instead, not by what it holds.
        row.buying = std::min(row.buying, purchaseLimit(row.using_));
    }
    return table;
}

TradeOffer tradeOfferOf(const TradeRow& row) {
    TradeOffer o;
    o.id = row.id;
    o.selling = row.selling;
    o.buying = row.buying;
    // The whole surplus, including what is already on sale: 100 held, 60 used and 10 on sale give
    // 40 here, while the row's `available` is 30.
    o.sellingMax = row.total - row.using_;
    // The same limit that tradeTable() applies to the row, so the offer's buying amount starts
    // within it.
    o.buyingMax = purchaseLimit(row.using_);
    o.exchangeRate = row.sellFor;
    o.cityHas = row.total;
    o.cityUsing = row.using_;
    return o;
}

namespace {
// The offer a resource's button carries to the dialog it opens.
struct CarriedOffer : engine::Component {
    TradeOffer offer;
};
}  // namespace

void carryTradeOffer(engine::DisplayObject& button, const TradeOffer& o) {
    // The button holds a copy, so the dialog opens with the figures the tab was drawn from, even
    // if gameStats has moved on since.
    button.component<CarriedOffer>().offer = o;
}

TradeOffer carriedTradeOffer(const engine::DisplayObject& button) {
    const CarriedOffer* c = button.findComponent<CarriedOffer>();
    // A button that was never given an offer yields a default one.
    return c ? c->offer : TradeOffer{};
}

engine::GroupPtr tradeProducerPicture(engine::Group* parent, const std::string& id, double x, double y,
                                      double width) {
    static const std::pair<const char*, const char*> producers[] = {
        {"power", "u8"}, {"water", "u5"}, {"trash", "u3"}, {"food", "f15"}};
    // An id without an entry in the list keeps the picture used for power.
    const char* code = "u8";
    for (const auto& [resource, c] : producers)
        if (id == resource) code = c;
    auto g = engine::display::newGroup(parent);
    g->setPosition(x, y);
    const PngInfo info = getPngInfo(code);
    // Fits the picture to the wanted width: 200 wide shown at 50 gives a scale of 0.25. A picture
    // without a width keeps scale 1, which avoids dividing by zero.
    const double s = info.width > 0 ? width / info.width : 1;
    // The farm stands on a patch of grass, as on the map.
    if (id == "food")
        if (auto patch = drawGroundPolygon(g.get(), "texture0", static_cast<int>(info.size)))
            patch->setScale(s, s * yScaleOffset);
    // Drawn after the grass so that the building stands on top of it.
    if (auto picture = getBuildingImage(code, g.get(), true)) picture->setScale(s, s * yScaleOffset);
    return g;
}

void buildTradingTab(engine::Group& group, StatsScreenContext& screen) {
    // The tab is also drawn again after a confirmed trade, so the old rows and buttons must go
    // first.
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    // Every row, offer and panel below reads this one table, so they agree with each other.
    const TradeTable table = tradeTable();

    // Columns of the 960-wide design, from the tab's left edge.
    const double iconX = 25 * sx, pictureX = 85 * sx, totalX = 200 * sx, buyingX = 320 * sx,
                 usingX = 440 * sx, sellingX = 560 * sx, availableX = 680 * sx, changeX = 840 * sx;
    const double headerY = 0, rowH = 62 * sy, firstRowY = 50 * sy;
    const std::pair<const char*, double> headers[] = {{"resource", pictureX - 20 * sx},
                                                      {"total", totalX},
                                                      {"buying", buyingX},
                                                      {"using", usingX},
                                                      {"selling", sellingX},
                                                      {"available", availableX}};
    for (const auto& [key, x] : headers)
        addStatsCell(group, x, headerY, language.translate(key), statsHeaderSize, accent, 110 * sx, "center",
                     false);

    // The buttons live in this group and their handlers keep the pointer, so it is weak to avoid a
    // cycle. shared_from_this() needs a group that a shared pointer already owns.
    std::weak_ptr<engine::Group> weakGroup =
        std::static_pointer_cast<engine::Group>(group.shared_from_this());
    // A plain pointer that keeps nothing alive: the handlers use it only after they have found the
    // tab still there.
    StatsScreenContext* context = &screen;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const TradeRow& row = table.rows[i];
        const Resource& r = resources[i];
        const double y = firstRowY + static_cast<double>(i) * rowH;
        if (i % 2 == 1) {
            auto band = engine::display::newRect(&group, 450 * sx, y, 920 * sx, rowH);
            band->setFillColor(0, 0, 0, 0.25f);
        }
        if (auto icon = uiImage(&group, r.icon, 30, 30)) icon->setPosition(iconX, y);
        tradeProducerPicture(&group, row.id, pictureX, y, 50);

        // Red means the row falls short even after its trades: 100 held, 10 bought and 120 used
        // leave -10. With 20 bought the balance is 0 and the row stays white.
        const engine::Color colour = row.total + row.buying - row.using_ - row.selling < 0 ? red : white;
        const double usingShare = share(row.using_, row.total, 100);
        const double sellingShare = share(row.selling, row.total, 100);
        // Bought amounts are measured against the city's use, not its total, and may read up to
        // 150%.
        const double buyingShare = share(row.buying, row.using_, 150);
        // Taken as the remainder so the shares add up: 60 used and 15 sold leave 25. The clamp
        // matters when the two exceed 100, as 61 and 40 can after rounding.
        const double availableShare = std::round(std::clamp(100 - usingShare - sellingShare, 0.0, 100.0));

        addStatsCell(group, totalX, y, row.total, statsValueSize, colour, 90 * sx, "center", true);
        // Empty figures are skipped here and below, because addStatsCell() blanks a zero but the
        // share beside it would still be drawn.
        if (row.buying > 0) figureWithShare(group, buyingX, y, row.buying, true, buyingShare, colour, sx);
        if (row.using_ > 0) figureWithShare(group, usingX, y, row.using_, false, usingShare, colour, sx);
        // Negated so that the signed format shows goods leaving the city: 500 on sale reads "-
        // 500".
        if (row.selling > 0)
            figureWithShare(group, sellingX, y, -row.selling, true, sellingShare, colour, sx);
        if (row.available > 0)
            figureWithShare(group, availableX, y, row.available, false, availableShare, colour, sx);

        ButtonOptions b;
        b.group = &group;
        b.x = changeX;
        b.y = y;
        b.width = 130 * sx;
        b.height = 40;
        b.size = 15;
        b.text = language.translate("CHANGE");
        // Passes every phase on; showTradeDialog() itself reacts only to a release.
        b.onEvent = [weakGroup, context](const ButtonEvent& e) {
            auto tab = weakGroup.lock();
            if (!tab || !e.target) return;
            showTradeDialog(e, *tab, *context);
        };
        auto button = newButton(b);
        button->id = std::string("change_") + row.id;
        // Must be attached to the button itself, since the dialog reads the offer from the event's
        // target.
        carryTradeOffer(*button, tradeOfferOf(row));
    }

    // At sy = 1 this is 50 + 248 + 20 = 318. The last row ends at 267 and the panels, 50 high,
    // begin at 293.
    const double panelsY = firstRowY + 4 * rowH + 20 * sy;
    // Zero is written out because formatStatsNumber() returns an empty text for it, which would
    // leave only the "$".
    settlementPanel(group, 225 * sx, panelsY, sx, "income / 5 mins",
                    table.income == 0 ? "$0" : "$" + formatStatsNumber(table.income),
                    table.income == 0 ? white : green);
    settlementPanel(group, 695 * sx, panelsY, sx, "cost / 5 mins",
                    table.cost == 0 ? "$0" : "-$" + formatStatsNumber(table.cost),
                    table.cost == 0 ? white : red);
}

void showTradeDialog(const ButtonEvent& e, engine::Group& tab, StatsScreenContext& screen) {
    if (e.phase != "release" || !e.target) return;
    // The dialog stands over the whole overlay, above the tab row and the close icon.
    engine::Group& host = tab.parent() ? *tab.parent() : tab;
    // The dialog's callback may run after the tab has gone, so it must neither own the tab nor
    // assume it exists.
    std::weak_ptr<engine::Group> weakTab = std::static_pointer_cast<engine::Group>(tab.shared_from_this());
    StatsScreenContext* context = &screen;
    TradeDialog::open(host, carriedTradeOffer(*e.target),
                      [weakTab, context](const std::string& id, double selling, double buying) {
                          // Stored before anything is drawn or computed, and without needing the
                          // tab, so the trade counts even when the overlay has closed.
                          confirmTrade(id, selling, buying);
                          // The tab and the overlay's state are gone when the overlay closed first.
                          auto tab = weakTab.lock();
                          // A group can still be referenced after it was removed from the screen,
                          // so a successful lock alone is not enough.
                          const bool shown = tab && !tab->isRemoved();
                          // Can be drawn ahead of the statistics run because tradeTable() already
                          // cuts the amounts to what that run will leave.
                          if (shown) buildTradingTab(*tab, *context);
                          reCalculateStats();
                          // Saved after the run, so the new trade and the figures computed from it
                          // are written together.
                          gameStats.saveData();
                          // Comes last, so the other tabs are marked for rebuilding once the new
                          // figures are in place.
                          if (shown && context->tradeConfirmed) context->tradeConfirmed();
                      });
}

void confirmTrade(const std::string& id, double selling, double buying) {
    const Resource* r = resourceOf(id);
    // An unknown id leaves gameStats untouched.
    if (!r) return;
    // `->` binds tighter than `.*`: r->selling yields the member pointer, which is then applied to
    // gameStats. Negative amounts are stored as 0.
    gameStats.*r->selling = std::max(0.0, selling);
    gameStats.*r->buying = std::max(0.0, buying);
}

}  // namespace gridmere
