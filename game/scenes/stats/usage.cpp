// The statistics screen's USAGE tab (land use and vehicles) and its 60 DAYS tab.
#include "scenes/stats/usage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/stats/statshistory.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "scenes/stats/vehiclecounts.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/bargraph.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/ui.hpp"

namespace gridmere {

namespace {

const engine::Color white{1, 1, 1, 1}, grey{0.7f, 0.7f, 0.7f, 1};

engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

std::string tr(std::string_view key) {
    return language.translate(key);
}

// ------------------------------------------------------------------ 60 DAYS
struct SixtyDays {
    // Index into dailySeries().
    std::size_t series = 0;  // residential at first
    // The display tree owns these objects, so each use has to lock its pointer and cope with a tab
    // that has been cleaned meanwhile.
    std::weak_ptr<engine::Group> tab, list;
    std::weak_ptr<engine::DisplayObject> chart;
    std::weak_ptr<engine::Text> name, nameShadow;
    double scaleY = 1;
};

// Replaces the chart with one for the series chosen at this moment. It does nothing once the tab
// is gone.
void drawSixtyDayChart(SixtyDays& s) {
    auto tab = s.tab.lock();
    if (!tab) return;
    if (auto old = s.chart.lock()) old->removeSelf();
    const DailySeries& d = dailySeries()[s.series];
    const nlohmann::json& days = gameStats.lastThirtyDays.get();
    static const nlohmann::json none;
    const nlohmann::json& series =
        days.is_object() && days.contains(d.historyKey) ? days[d.historyKey] : none;
    // The chart's centre is at 40 + h / 2, so its top edge stays at 40, just under the selector
    // box, whatever the scale.
    const double h = 400 * s.scaleY;
    auto chart = bargraph::newBarChart((W - 40) / 2, 40 + h / 2, W - 120, h,
                                       dailyChartValues(series, std::numeric_limits<double>::infinity()), 10,
                                       1, d.colour);
    chart->setName("sixtyDayChart");
    chart->component<ChartSeries>().series = d.historyKey;
    tab->insert(chart);
    s.chart = chart;
}

// The label changes at once and the chart 200 ms later. The delayed call reads s->series when it
// runs, so after two quick choices both redraws show the later one. It holds the state weakly and
// does nothing if the tab has been rebuilt by then.
void chooseSeries(const std::shared_ptr<SixtyDays>& s, std::size_t i) {
    s->series = i;
    const std::string name = tr(dailySeries()[i].key);
    if (auto t = s->name.lock()) t->setText(name);
    if (auto t = s->nameShadow.lock()) t->setText(name);
    std::weak_ptr<SixtyDays> weak = s;
    after(200, [weak] {
        if (auto state = weak.lock()) drawSixtyDayChart(*state);
    });
}

void openSeriesList(const std::shared_ptr<SixtyDays>& s, double boxX, double boxY) {
    auto list = s->list.lock();
    if (!list) return;
    // A fade-out still running would empty the list it is about to show.
    engine::runtime().transitions().cancelTarget(list.get());
    // Clears the lock and rows of an earlier opening, which are still there if its closing fade
    // was cancelled before it could clean up.
    cleanGroup(list.get());
    // Each chosen series inserts a new chart into the tab after the list was made, so the list has
    // to be raised again to cover it.
    list->toFront();
    list->setAlpha(0);
    std::weak_ptr<engine::Group> weakList = list;
    // Wherever the finger lifts, the list goes.
    createScreenLock(list.get(), 0.5, [weakList](engine::TouchEvent& e) {
        // Cancelled counts as a lift too; otherwise an interrupted touch would leave the list and
        // its lock on the screen.
        if (e.phase == engine::TouchEvent::Phase::Ended || e.phase == engine::TouchEvent::Phase::Cancelled) {
            if (auto l = weakList.lock())
                tweenTo(l, {{"alpha", 0}}, 50, engine::easing::linear, 0, [weakList] {
                    // The closed list keeps nothing; the next opening fills it again.
                    if (auto gone = weakList.lock()) cleanGroup(gone.get());
                });
        }
        return true;
    });
    const auto& all = dailySeries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto row = engine::display::newGroup(list.get());
        // Rows hang below the box in steps of 40: with boxY at 20 the first is centred at 60 and
        // the tenth at 420.
        row->setPosition(boxX, boxY + 40 * static_cast<double>(i + 1));
        row->setName(std::string("series:") + all[i].historyKey);
        auto back = engine::display::newRect(row.get(), 0, 0, 200, 40);
        back->setFillColor(0.1f, 0.1f, 0.1f, 1);
        back->setStrokeColor(0.3f, 0.3f, 0.3f, 1);
        back->setStrokeWidth(1);
        if (auto mark = uiImage(row.get(), i == s->series ? "on" : "off", 24, 24)) mark->setPosition(-80, 0);
        addText(row.get(), -60, 0, tr(all[i].key), 14, white, 150, "left");
        std::weak_ptr<SixtyDays> weak = s;
        // The choice is made on Began, since the lift belongs to the lock, which then fades the
        // list out. The state is held weakly, so an open list does not prolong its life.
        back->addTouchListener([weak, i](engine::TouchEvent& e) {
            if (e.phase == engine::TouchEvent::Phase::Began)
                if (auto state = weak.lock()) chooseSeries(state, i);
            return false;  // the lock below closes the list when the finger lifts
        });
    }
    tweenTo(list, {{"alpha", 1}}, 100);
}

// ------------------------------------------------------------------ USAGE
enum Row {
    // These values index LandUse::rows, so their order must match the list of names in
    // countLandUse. A row added or moved in one place has to be changed in the other as well.
    transportation,
    residential,
    commercial,
    industrial,
    trees,
    landscape,
    decorations,
    community,
    utilities,
    transportAndMilitary,
    farming,
    space
};

// The row of a building's catalogue type; military goes with transport.
int rowOfType(std::string_view type) {
    // Transportation, trees and landscape are absent because countLandUse recognises them by tile
    // flags or building code, not by type. An unlisted type gives -1, which the caller must check
    // before using it as an index.
    static const std::pair<std::string_view, int> rows[] = {{"residential", residential},
                                                            {"commercial", commercial},
                                                            {"industrial", industrial},
                                                            {"decorations", decorations},
                                                            {"community", community},
                                                            {"utilities", utilities},
                                                            {"transport", transportAndMilitary},
                                                            {"military", transportAndMilitary},
                                                            {"farming", farming},
                                                            {"space", space}};
    for (const auto& [name, row] : rows)
        if (name == type) return row;
    return -1;
}

void buildLandUsePage(engine::Group& page, double sx, double sy) {
    // Counted once, so the table, the total and the pie all describe the same state of the map.
    const LandUse use = countLandUse();
    const double typeX = 0, numberX = 290 * sx, usageX = 370 * sx, rowH = 22 * sy, top = 17;
    // Captures by reference, which is fine because it is called only while this function runs.
    const auto header = [&](double x, const char* key, const char* align) {
        addStatsCell(page, x, top, std::string(tr(key)), statsHeaderSize, grey, 80 * sx, align, false);
    };
    header(typeX - 40 * sx, "type", "left");
    header(numberX, "number", "center");
    header(usageX, "usage", "center");
    double y = top + rowH;
    // y advances together with i and ends one row below the last, where the total goes.
    for (std::size_t i = 0; i < use.rows.size(); ++i, y += rowH) {
        const LandUseRow& r = use.rows[i];
        // Shades every second row, starting with the second. The stripe is made before the row's
        // texts so that it lies behind them.
        if (i % 2 == 1) {
            auto stripe = engine::display::newRect(&page, 210 * sx, y, 430 * sx, rowH);
            stripe->setFillColor(1, 1, 1, 0.06f);
        }
        addText(&page, typeX, y, tr(r.key), statsValueSize, white, 240 * sx, "left");
        addStatsCell(page, numberX, y, static_cast<double>(r.number), statsValueSize, white, 80 * sx,
                     "center", true);
        // A row without any area gets an empty string from landUsePercent, so its usage cell stays
        // blank.
        addStatsCell(page, usageX, y, landUsePercent(r.area, use.tiles), statsValueSize, white, 80 * sx,
                     "center", false);
    }
    // The total on a band of its own between two lines.
    y += 6;
    for (double lineY : {y - rowH / 2, y + rowH / 2}) {
        auto line = engine::display::newRect(&page, 210 * sx, lineY, 430 * sx, 1);
        line->setFillColor(0.6f, 0.6f, 0.6f, 1);
    }
    int number = 0;
    // Adds up the entries of the rows, not distinct tiles: a road tile that also holds a tree
    // counts once under each.
    for (const LandUseRow& r : use.rows) number += r.number;
    // Based on use.used instead of the sum of the areas, because the areas can overlap. 900 used
    // tiles of 3600 give 25%.
    const long long usedPercent = std::llround(static_cast<double>(use.used) / use.tiles * 100);
    addText(&page, typeX, y, tr("total"), statsValueSize, white, 240 * sx, "left");
    addStatsCell(page, numberX, y, static_cast<double>(number), statsValueSize, white, 80 * sx, "center",
                 true);
    addStatsCell(page, usageX, y, std::to_string(usedPercent) + "%", statsValueSize, white, 80 * sx, "center",
                 false);

    auto slices = landUseSlices(use);
    const engine::Color green{0.2f, 0.8f, 0.2f, 1};
    piechart::newPieChart(&page, 690 * sx, 220 * sy, 250, slices, green, green, true)->setName("landUsePie");
}

// ------------------------------------------------------------------ TRANSPORT
void buildTransportPage(engine::Group& page, double sx, double sy) {
    const TransportCounts v = transportCounts();
    // sub marks a line that breaks down the heading line above it; it is drawn indented, one size
    // smaller and in grey.
    struct Line {
        const char* key;
        int count;
        bool sub;
    };
    // Draws one column at x. The line positions are kept in unscaled units, 26 apart from 95, and
    // multiplied by sy only when drawn.
    const auto column = [&](double x, const char* title, std::initializer_list<Line> lines) {
        addText(&page, x, 60 * sy, tr(title), 20, accent(), 280 * sx, "left");
        double y = 95;
        for (const Line& l : lines) {
            const double indent = l.sub ? 20 : 0, size = l.sub ? statsValueSize - 1 : statsValueSize;
            const engine::Color c = l.sub ? grey : white;
            addText(&page, x + indent, y * sy, tr(l.key), size, c, 200 * sx, "left");
            // A count of zero leaves the cell empty instead of showing 0.
            const std::string value = l.count > 0 ? formatStatsNumber(l.count) : std::string();
            addStatsCell(page, x + 220 * sx, y * sy, value, size, c, 60 * sx, "right", false);
            y += 26;
        }
    };
    column(0, "on land",
           {{"cars", v.cars, false},
            {"trucks", v.trucks, false},
            {"emergency vehicles", v.emergencyVehicles, false},
            {"buses", v.buses, false},
            {"trains", v.trains, false},
            {"subway", v.subway, false}});
    column(310 * sx, "at sea",
           {{"speedboats", v.speedboats, false},
            {"yachts", v.yachts, false},
            {"Ships", v.ships(), false},
            {"passenger", v.passengerShips, true},
            {"cargo ships", v.cargoShips, true},
            {"ferries", v.ferries, true},
            {"fishing ships", v.fishingShips, true},
            {"coastguard", v.coastguard, true},
            {"military", v.militaryShips, true}});
    column(620 * sx, "in the air",
           {{"hot air balloons", v.hotAirBalloons, false},
            {"rockets", v.rockets, false},
            {"drones", v.drones, false},
            {"helicopters", v.helicopters(), false},
            {"passenger", v.passengerHelicopters, true},
            {"military", v.militaryHelicopters, true},
            {"aeroplanes", v.aeroplanes(), false},
            {"private aircraft", v.privateAircraft, true},
            {"passenger", v.passengerAeroplanes, true},
            {"military", v.militaryAeroplanes, true}});
}

}  // namespace

// ------------------------------------------------------------------ the figures

const std::array<DailySeries, 10>& dailySeries() {
    // The first string is the label to translate, the second the key in the stored history; they
    // differ for "total value", stored as "netWorth". The order is that of the selector list, and
    // entry 0 is the one shown first. Being static, the array can be returned by reference.
    static const std::array<DailySeries, 10> all{{{"residential", "residential", {0, 0.8f, 0, 1}},
                                                  {"commercial", "commercial", {0, 0, 0.8f, 1}},
                                                  {"industrial", "industrial", {0.8f, 0.8f, 0, 1}},
                                                  {"community", "community", {0.8f, 0.3f, 0, 1}},
                                                  {"transport", "transport", {0.8f, 0, 0, 1}},
                                                  {"pollution", "pollution", {0.4f, 0, 0, 1}},
                                                  {"ecology", "ecology", {0, 0.4f, 0, 1}},
                                                  {"total value", "netWorth", {0.6f, 0, 0.6f, 1}},
                                                  {"happiness", "happiness", {0.8f, 0.8f, 0.8f, 1}},
                                                  {"income", "income", {0, 0.8f, 0.8f, 1}}}};
    return all;
}

// Walks the whole map once, adding each tile to the transport row, to the row of its building, or
// to both. Rows collect every entry, while used counts a transport tile once even when something
// stands on it.
LandUse countLandUse() {
    LandUse use;
    // Same order as the Row enumerators, which are used as indices below.
    use.rows = {{{"transportation"},
                 {"residential"},
                 {"commercial"},
                 {"industrial"},
                 {"trees"},
                 {"landscape"},
                 {"decorations"},
                 {"community"},
                 {"utilities"},
                 {"transport and military"},
                 {"farming"},
                 {"space"}}};
    use.tiles = maxTilesX * maxTilesY;
    long long used = 0;
    // Tile coordinates run from 1 up to and including the maximum.
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            const MapTile& t = buildings[x][y];
            // A tile with several of these flags, such as a level crossing of road and railway,
            // still counts as one transport tile.
            const bool transport = t.isRoad || t.isRailway || t.isPath;
            if (transport) {
                ++use.rows[transportation].number;
                ++use.rows[transportation].area;
                ++used;
            }
            if (t.building.empty() || t.building == codes::padlock) continue;
            // Buildings are square: a size of 3 covers 9 tiles.
            int row = -1, area = t.size * t.size;
            // Trees and landscapes are tested by code before the type is looked at, so their type
            // has no influence on the row. A tree counts as one tile whatever its size.
            if (isBuildingATree(t.building)) {
                row = trees;
                area = 1;
            } else if (isBuildingALandscape(t.building)) {
                row = landscape;
            } else if (t.type.str() == "arcology") {
                // An arcology is booked under the type named as its employment in the catalogue.
                // Without a catalogue entry it gets no row.
                const BuildingSpec* spec = getBuilding(t.building);
                row = spec ? rowOfType(spec->employment) : -1;
            } else {
                row = rowOfType(t.type.str());
            }
            // Buildings without a row are left out of the used area as well.
            if (row < 0) continue;
            ++use.rows[static_cast<std::size_t>(row)].number;
            use.rows[static_cast<std::size_t>(row)].area += area;
            // A transport tile was already added to used above. A path tile with a tree on it
            // gives transportation 1, trees 1 and used 1.
            if (!transport) used += area;
        }
    // Summed in a wider type and limited to the map, so the "not used" share worked out from it
    // cannot be negative.
    use.used = static_cast<int>(std::clamp<long long>(used, 0, use.tiles));
    return use;
}

std::string landUsePercent(int area, int tiles) {
    // An empty text stands for nothing built; the second test also keeps the division below from
    // dividing by zero.
    if (area == 0 || tiles <= 0) return "";
    const double share = static_cast<double>(area) / tiles;
    // Of 1000 tiles, an area of 5 reads "< 1%" and an area of 26 is 2.6 percent and reads "3%".
    if (share < 0.01) return "< 1%";
    return std::to_string(std::llround(share * 100)) + "%";
}

// Gives each larger row a slice of its own, gathers the rest under "others" and closes the circle
// with the unused land.
std::vector<piechart::PieSlice> landUseSlices(const LandUse& use) {
    std::vector<piechart::PieSlice> slices;
    // Falls back to 1 so the divisions below hold for a map without tiles.
    const double N = use.tiles > 0 ? use.tiles : 1;
    double others = 0;
    for (const LandUseRow& r : use.rows) {
        // Strictly more than one percent: of 1000 tiles, a row with 11 gets its own slice and one
        // with 10 goes to "others".
        if (r.area / N > 0.01)
            slices.emplace_back(r.area, tr(r.key));
        else
            others += r.area;
    }
    // Below half a percent the gathered rest is dropped altogether: of 1000 tiles, 5 make a slice
    // and 4 do not.
    if (others / N >= 0.005) slices.emplace_back(others, tr("others"), engine::Color{0.8f, 0.8f, 0.4f, 1});
    const long long usedPercent = std::llround(use.used / N * 100);
    // Decided on the rounded figure, so from 99.5 percent used upwards there is no slice for the
    // remainder. The slice itself has the exact size: 250 used of 1000 gives a slice of 750
    // labelled 75.
    if (usedPercent < 100)
        slices.emplace_back(N - use.used, tr("not used"), engine::Color{0.4f, 0.4f, 0.4f, 1},
                            std::to_string(100 - usedPercent));
    return slices;
}

// ------------------------------------------------------------------ the tabs

void buildUsageTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    // The page builders copy the two scales, so they do not depend on this function's locals or on
    // the screen context when a page is built later.
    auto tabs = StatsSubTabs::add(
        group,
        {{"USAGE", "USAGE", [sx, sy](engine::Group& p) { buildLandUsePage(p, sx, sy); }},
         {"TRANSPORT", "TRANSPORT", [sx, sy](engine::Group& p) { buildTransportPage(p, sx, sy); }}},
        W - 40);
    tabs->select("USAGE");
}

void buildSixtyDaysTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    auto state = std::make_shared<SixtyDays>();
    // shared_from_this requires the group to be owned by a shared pointer already. The state keeps
    // only a weak one, since the group will own the state through the listener below.
    state->tab = std::static_pointer_cast<engine::Group>(group.shared_from_this());
    state->scaleY = screen.scaleY;
    addText(&group, (W - 40) / 2, 20, tr("change over the past 60 days"), 18, white, 500);

    // The selector box at the right.
    const double boxX = W - 40 - 100, boxY = 20;
    auto box = engine::display::newGroup(&group);
    box->setName("seriesSelector");
    box->setPosition(boxX, boxY);
    auto back = engine::display::newRect(box.get(), 0, 0, 200, 40);
    back->setFillColor(0.1f, 0.1f, 0.1f, 1);
    auto triangle = engine::display::newPolygon(box.get(), 80, 0, {{-7, -4}, {7, -4}, {0, 5}});
    triangle->setFillColor(accent());
    // Must name the same series as the initial value of SixtyDays::series, which the first chart
    // is drawn from.
    const ShadowedText name = addText(box.get(), -85, 0, tr(dailySeries()[0].key), 14, white, 150, "left");
    state->name = name.text;
    state->nameShadow = name.shadow;

    drawSixtyDayChart(*state);
    // Stays empty until the first tap; openSeriesList fills it each time.
    auto list = engine::display::newGroup(&group);
    list->setName("seriesList");
    state->list = list;
    // This strong capture is what keeps the state alive after the function returns; the timer and
    // the list rows hold it weakly. A weak capture here would let it expire at once, and when the
    // tab is cleaned the state goes with the listener.
    back->addTapListener([state, boxX, boxY](engine::TouchEvent&) {
        openSeriesList(state, boxX, boxY);
        return true;
    });
}

}  // namespace gridmere
