// The statistics overlay's ECOLOGY tab: pollution and ecology by building type, by green land use,
// by transport (with the share of trips public transport takes off the roads) and by kind of power
// station (with how green the city's power is), on four sub-tabs, each with a pie chart.
#include <cmath>
#include <memory>

#include "drawing/levelfunctions_marks.hpp"
#include "drawing/piechart.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "scenes/stats/tabfigures.hpp"
#include "scenes/stats/tabwalk.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/ui.hpp"

namespace gridmere {

// Looks a kind up by name, one after another, and adds it if it is missing. ecologyFigures creates
// the known names first, so its fixed names find existing entries.
EcologyKind& EcologyFigures::kind(std::string_view name) {
    for (EcologyKind& k : kinds)
        if (k.name == name) return k;
    // Every name the tab asks for is one of the 26; any other gets an empty kind of its own.
    kinds.emplace_back().name = std::string(name);
    return kinds.back();
}

// The read-only lookup can't add a kind, so an unknown name gets one shared empty kind and shows
// up as zeros.
const EcologyKind& EcologyFigures::kind(std::string_view name) const {
    for (const EcologyKind& k : kinds)
        if (k.name == name) return k;
    static const EcologyKind none;
    return none;
}

// The order matters: drawPage treats index 2 as transport and index 3 as power, and
// greenPowerShare reads the rows of index 3. The button text is also the key under which
// buildEcologyTab finds the page. "transport" is on two pages and shows the same figures on both.
const std::vector<EcologyPage>& ecologyPages() {
    static const std::vector<EcologyPage> pages{
        {"BUILDINGS",
         {"residential", "commercial", "industrial", "community", "utilities", "transport", "military",
          "space", "farming", "arcology"}},
        {"ECOLOGY", {"water", "trees", "landscape", "decorations"}},
        {"TRANSPORT", {"transport", "roads", "buses", "railway", "subway"}},
        {"POWER",
         {"wind power", "solar power", "geothermal", "hydroelectric", "fossil", "nuclear", "futuristic",
          "buying"}},
    };
    return pages;
}

namespace {

bool isBusStation(std::string_view code) {
    return code == "m1" || code == "c254" || code == "p5" || code == "p6";
}

// Books a building whose pollution is negative as ecology, under its type and, for some codes,
// under a transport line as well. Subtracting turns the sign round, so an rtPollution of -12 adds
// 12 to ecology.
void addCleanBuilding(EcologyFigures& f, const MapTile& t, double rtPollution) {
    const std::string& type = t.type.str();
    std::string name = type;
    // Decorations are split into three kinds, the tree test coming first; whatever is neither tree
    // nor landscape stays in "decorations".
    if (type == "decorations")
        name = isBuildingATree(t.building)        ? "trees"
               : isBuildingALandscape(t.building) ? "landscape"
                                                  : "decorations";
    EcologyKind& k = f.kind(name);
    ++k.count;
    k.ecology -= rtPollution;
    // These buildings count again on the TRANSPORT page, so the railway and subway numbers are
    // tiles of the network plus such buildings.
    if (t.building == "m2" || t.building == "m94") {
        EcologyKind& line = f.kind(t.building == "m2" ? "railway" : "subway");
        ++line.count;
        line.ecology -= rtPollution;
    } else if (isBusStation(t.building.str())) {
        // The building raises the number of roads as well as that of buses, but its ecology goes
        // to buses alone.
        ++f.kind("roads").count;
        EcologyKind& buses = f.kind("buses");
        ++buses.count;
        buses.ecology -= rtPollution;
    }
}

// Types not listed here are left out of the figures. Each name must also be among the kinds
// ecologyFigures creates at the start, because the type is used directly as the kind's name.
bool hasKind(std::string_view type) {
    for (const char* k : {"residential", "commercial", "industrial", "community", "utilities", "decorations",
                          "transport", "military", "space", "farming", "arcology"})
        if (type == k) return true;
    return false;
}

}  // namespace

// Creates all kinds, fills them in one walk over the map, and then adds bought power and the
// shares of public transport. Starting from the full set means every row exists even when the city
// has nothing of that kind.
EcologyFigures ecologyFigures() {
    EcologyFigures f;
    for (const char* name :
         {"water",         "buses",     "roads",     "railway",    "subway",     "residential", "commercial",
          "industrial",    "community", "utilities", "trees",      "landscape",  "decorations", "transport",
          "military",      "space",     "farming",   "arcology",   "wind power", "solar power", "geothermal",
          "hydroelectric", "fossil",    "nuclear",   "futuristic", "buying"})
        f.kinds.emplace_back().name = name;

    forEachMapTile([&](const MapTile& t) {
        // Networks: the first that the tile has.
        if (t.isWater) {
            ++f.kind("water").count;
            f.kind("water").ecology += 20;
        } else if (t.isRoad) {
            EcologyKind& roads = f.kind("roads");
            ++roads.count;
            roads.pollution += 5;
            // A road with a level above 0 gets as much ecology as pollution, so it cancels out in
            // the pie chart while both columns still show it.
            if (t.roadLevel > 0) roads.ecology += 5;
        } else if (t.isRailway) {
            ++f.kind("railway").count;
            f.kind("railway").ecology += 10;
        } else if (t.isSubway) {
            ++f.kind("subway").count;
            f.kind("subway").ecology += 10;
        }
        // A tile may count as a network and as a building too, so this check follows the chain
        // above instead of being part of it. The return ends this tile only, not the walk.
        if (!isStatsBuilding(t) || !hasKind(t.type.str())) return;
        const TileDetails& d = t.details();
        // The sign of the tile's own pollution chooses the column, while the amount comes from
        // rt_pollution. A tile at exactly 0 takes the second path and is counted under its plain
        // type.
        if (t.pollution < 0) {
            addCleanBuilding(f, t, d.rt_pollution);
        } else {
            EcologyKind& k = f.kind(t.type.str());
            ++k.count;
            k.pollution += d.rt_pollution;
        }
        // A power station is counted a second time under its kind of station, which is on another
        // page than "utilities", so no page's total holds it twice. The base power decides whether
        // it is a station, the current power is what gets added.
        if (t.type == "utilities" && d.power > 0) {
            const std::string station = getPowerType(t.building.str());
            if (station.empty()) return;
            EcologyKind& k = f.kind(station);
            ++k.count;
            if (t.pollution < 0)
                k.ecology -= d.rt_pollution;
            else
                k.pollution += d.rt_pollution;
            k.power += d.rt_power;
        }
    });
    // Buying has power but no count or pollution, so greenPowerShare puts it on the clean side,
    // where a pollution of 0 belongs.
    f.kind("buying").power = gameStats.powerBuying;

    // The share of trips that buses, trains and the subway take off the roads, once traffic has
    // been sized for a road network that allows cars.
    const int maxCars = gameStats.maxCars;
    if (maxCars > 0) {
        // The part of the trips taken off the roads, split by the number of each kind. With 1000
        // maxCars, 750 adjusted and 1 bus, 2 railway and 1 subway, s is 0.25 and the shares are
        // 6.25, 12.5 and 6.25, rounded up to 7, 13 and 7; roads get the remaining 73. The cast
        // prevents integer division.
        const double s = 1 - static_cast<double>(gameStats.maxCarsAdjusted) / maxCars;
        const double p = f.kind("buses").count + f.kind("railway").count + f.kind("subway").count;
        double used = 0;
        for (const char* name : {"buses", "railway", "subway"}) {
            EcologyKind& k = f.kind(name);
            // Skipping empty kinds also avoids dividing by zero, because p is 0 only when all
            // three are empty; roads then get 100.
            if (k.count <= 0) continue;
            k.percentageUsed = std::ceil(k.count / p * 100 * s);
            used += *k.percentageUsed;
        }
        f.kind("roads").percentageUsed = 100 - used;
    } else {
        // drawPage shows only shares above 0, so without car traffic the usage column stays blank.
        f.kind("roads").percentageUsed = 0;
    }
    return f;
}

// Each kind's power goes wholly to one side, chosen by the kind's total pollution. 300 clean and
// 100 polluting give 0.75. Without any power there is no share, and the empty result makes
// drawPage leave out the bar.
std::optional<double> greenPowerShare(const EcologyFigures& f) {
    double clean = 0, polluting = 0;
    for (const std::string& name : ecologyPages()[3].rows) {
        const EcologyKind& k = f.kind(name);
        (k.pollution <= 0 ? clean : polluting) += k.power;
    }
    if (clean + polluting <= 0) return std::nullopt;
    return clean / std::abs(clean + polluting);
}

namespace {

// Column centres of the 960-wide design; the pie stands right of the table.
constexpr double nameX = 10, countX = 190, pollutionX = 280, ecologyX = 370, extraX = 460, tableW = 520;
constexpr double headY = 50, firstRowY = 80, rowStep = 28, cellW = 90;
constexpr double pieX = 680, pieY = 240, pieDiameter = 250;
const engine::Color white{1, 1, 1, 1}, red{0.8f, 0.2f, 0.2f, 1}, green{0.2f, 0.8f, 0.2f, 1};

// Draws one page from figures already computed: table, total line, pie chart and, for power, the
// bar. The total is summed from the rows shown, so it describes this page and not the city as a
// whole.
void drawPage(engine::Group& page, const EcologyFigures& f, std::size_t index, double sx, double sy) {
    const EcologyPage& def = ecologyPages()[index];
    const bool transport = index == 2, power = index == 3;
    statstable::leftText(page, nameX * sx, headY * sy, language.translate("type"), 150 * sx, statsHeaderSize,
                         {0.7f, 0.7f, 0.7f, 1});
    statstable::heading(page, countX * sx, headY * sy, "number", cellW * sx);
    statstable::heading(page, pollutionX * sx, headY * sy, "pollution", cellW * sx);
    statstable::heading(page, ecologyX * sx, headY * sy, "ecology", cellW * sx);
    if (transport || power)
        statstable::heading(page, extraX * sx, headY * sy, transport ? "usage" : "power", cellW * sx);

    EcologyKind total;
    std::vector<piechart::PieSlice> slices;
    double y = firstRowY * sy;
    for (std::size_t i = 0; i < def.rows.size(); ++i, y += rowStep * sy) {
        const EcologyKind& k = f.kind(def.rows[i]);
        const std::string name = language.translate(k.name);
        if (i % 2 == 1) statstable::band(page, y, tableW * sx, rowStep * sy);
        statstable::leftText(page, nameX * sx, y, name, 150 * sx);
        addStatsCell(page, countX * sx, y, double(k.count), statsValueSize, white, cellW * sx, "center",
                     true);
        // Pollution is stored as a positive amount and shown negated, so that harm reads as a loss
        // beside the ecology column.
        addStatsCell(page, pollutionX * sx, y, -k.pollution, statsValueSize, std::nullopt, cellW * sx,
                     "center", true);
        addStatsCell(page, ecologyX * sx, y, k.ecology, statsValueSize, std::nullopt, cellW * sx, "center",
                     true);
        if (transport && k.percentageUsed && *k.percentageUsed > 0)
            addStatsCell(page, extraX * sx, y, formatStatsNumber(*k.percentageUsed) + "%", statsValueSize,
                         white, cellW * sx, "center", false);
        if (power)
            addStatsCell(page, extraX * sx, y, k.power, statsValueSize, white, cellW * sx, "center", true);
        total.count += k.count;
        total.pollution += k.pollution;
        total.ecology += k.ecology;
        total.power += k.power;
        if (power) {
            // The power page sizes its slices by power and uses the sign to mark polluting kinds.
            // Other pages use ecology less pollution: 30 against 50 gives a slice of -20. Values
            // of 0 are left out, and a page without slices has no chart.
            if (k.power != 0) slices.emplace_back(k.pollution > 0 ? -k.power : k.power, name);
        } else if (k.ecology - k.pollution != 0) {
            slices.emplace_back(k.ecology - k.pollution, name);
        }
    }

    y += 6 * sy;
    statstable::band(page, y, tableW * sx, rowStep * sy);
    statstable::leftText(page, nameX * sx, y, language.translate("total"), 150 * sx);
    addStatsCell(page, countX * sx, y, double(total.count), statsValueSize, white, cellW * sx, "center",
                 true);
    addStatsCell(page, pollutionX * sx, y, -total.pollution, statsValueSize, std::nullopt, cellW * sx,
                 "center", true);
    addStatsCell(page, ecologyX * sx, y, total.ecology, statsValueSize, std::nullopt, cellW * sx, "center",
                 true);
    if (power)
        addStatsCell(page, extraX * sx, y, total.power, statsValueSize, white, cellW * sx, "center", true);

    if (!slices.empty())
        piechart::newPieChart(&page, pieX * sx, pieY * sy, pieDiameter, slices, red, green, true);

    if (!power) return;
    const std::optional<double> share = greenPowerShare(f);
    if (!share) return;
    // Continues below the total line. At scale 1 the power page has its total at 310, the question
    // at 348 and the bar at 378.
    y += rowStep * sy + 10 * sy;
    addText(&page, tableW / 2 * sx, y, language.translate("how green is your power production?"),
            statsValueSize, white, tableW * sx);
    BarOptions o;
    o.group = &page;
    o.x = 0;
    o.y = y + 30 * sy;
    o.width = tableW * sx;
    o.height = 22;
    // The label is rounded down, so 0.999 reads 99% and 100% appears only when all power is clean.
    // The bar's length uses the unrounded share.
    o.text = formatStatsNumber(std::floor(*share * 100), false, true) + "%";
    o.size = statsValueSize;
    o.scale = *share;
    o.time = 1000;
    o.color = engine::Color{0, 0.6f, 0, 1};
    o.backgroundColor = engine::Color{0.6f, 0.1f, 0.1f, 1};
    newStatsBar(o)->setName("greenPower");
}

}  // namespace

// Computes the figures once for all four pages, so they agree with each other and switching
// sub-tabs needs no new map walk. Clearing the group first removes the sub-tabs of an earlier
// build.
void buildEcologyTab(engine::Group& group, StatsScreenContext& screen) {
    cleanGroup(&group);
    const double sx = screen.scaleX, sy = screen.scaleY;
    const EcologyFigures f = ecologyFigures();
    const auto& pages = ecologyPages();

    // One page per sub-tab, all drawn now, BUILDINGS shown first.
    std::vector<StatsSubTab> subTabs;
    for (const EcologyPage& p : pages) subTabs.push_back({p.button, p.button, nullptr});
    auto sub = StatsSubTabs::add(group, std::move(subTabs), 920 * sx, 0);
    // Pages are fetched by button text, so the texts must differ from one another; the index
    // passed along tells drawPage which extra column to draw.
    for (std::size_t i = 0; i < pages.size(); ++i) drawPage(*sub->page(pages[i].button), f, i, sx, sy);
    sub->showFirst();
}

}  // namespace gridmere
