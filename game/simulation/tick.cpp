/*
 * Drives the running city from one enter-frame listener, with `onGameTick` calling the file's
 * helpers in a fixed order. Frame work places the overlays around a step that runs when the device
 * clock reaches a new second. That step moves the clock, settles trade, and then refreshes the HUD
 * and idle tasks. Building income is gathered in `tickState` over many frames and booked by
 * `endSweep` once the last column is passed. `tickState` holds the counters, while `local()` holds
 * the listener id and the last figures shown, so unchanged figures are not redrawn.
 */
#include "simulation/tick.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/cityrecord.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/runstate.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "simulation/trade.hpp"
#include "text/textformat.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {

// The figures the tick last showed and its frame listener.
struct TickLocal {
    GameTickFigures figures;
    engine::ListenerId listener = 0;
};
TickLocal& local() {
    return gamePart<TickLocal>();
}

std::int64_t unixSecond() {
    return engine::runtime().deviceClock().unixTime();
}

// Keeps the screen-sized land shading centred on the screen at every zoom.
void placeLandNormalMap() {
    const auto cam = mapOverlays().camera();
    if (!cam || cam->xScale == 0) return;
    // The inverse of the zoom cancels the camera's own scaling: at xScale 0.5, s is 2 and the
    // shading is drawn at 2.1, slightly larger than the exact inverse.
    const double s = 1 / cam->xScale;
    LandShadingPlacement p;
    p.x = (originX + W / 2 - cam->x) * s;
    p.y = (originY + H / 2 - cam->y) * s / yScaleOffset;
    p.xScale = s + 0.1;
    p.yScale = (s + 0.1) / yScaleOffset;
    mapOverlays().placeLandShading(p);
}

// The box is placed by its centre on a 400 by 200 minimap. A view from 0 to a quarter of the map's
// width gives width 100 and x 50.
void moveMiniMap() {
    if (!mapOverlays().hasMiniMapViewport()) return;
    try {
        const RunState& g = runState;
        const double w = maxTilesX * tileW, h = maxTilesY * tileH;
        const double xMin = g.miniMapxMinScreen, xMax = g.miniMapxMaxScreen;
        const double yMin = g.miniMapyMinScreen, yMax = g.miniMapyMaxScreen;
        MiniMapBox box;
        box.width = 400 * (xMax - xMin) / w;
        box.height = 200 * (yMax - yMin) / h;
        box.x = 400 * (xMin + (xMax - xMin) / 2) / w;
        box.y = 200 * (yMin + (yMax - yMin) / 2) / h;
        mapOverlays().moveMiniMapViewport(box);
    } catch (const std::exception&) {
        // The minimap is a view of the moment; the next frame places it again.
    }
}

void showHudFigures() {
    const int stored = warehouse.getCountOfBuildings();
    hudFigures().showWarehouseBadge(stored, stored > 0 && cityRecord.level >= 10);
}

void showHudCounters() {
    const CityRecord& g = cityRecord;
    hudFigures().countMoneyTo(g.getMoney());
    hudFigures().countGoldTo(g.getGold());
    hudFigures().showPopulation(g.residential);
    // The rating becomes a percentage from 50 to 150; 1.234 shows as 123.
    hudFigures().showHappiness(
        static_cast<int>(std::round(std::clamp(runState.rt_Happiness, 0.5, 1.5) * 100)));
    hudFigures().showLevel(g.level);
}

// One level at most per tick second; otherwise the ring follows the XP.
void levelUpOrMoveRing() {
    CityRecord& g = cityRecord;
    GameTickFigures& figures = local().figures;
    // The current level indexes the XP needed to leave it, so level 3 is tested against
    // `xp_Levels[3]`. Past the end of the table no further level is reached, and the clamp keeps a
    // negative level from becoming a huge index.
    const auto threshold = static_cast<std::size_t>(std::max(g.level, 0));
    if (threshold < xp_Levels.size() && g.xp >= xp_Levels[threshold]) {
        ++g.level;
        if (g.level == 10) hudFigures().removeHelpButton();
        hudFigures().levelRingToEnd();
        // Copied so that the delayed callback shows the level reached here, whatever the record
        // holds a second later.
        const int level = g.level;
        engine::runtime().timers().performWithDelay(
            1000, [level](const engine::TimerEvent&) { hudFigures().showLevel(level); });
        levelUp().showLevelUp();
        if (g.firstLoad == 0) cityHud().refreshNewBuildingsBadge();
        return;
    }
    if (g.xp != figures.xp_lastFrame) {
        hudFigures().moveLevelRing(xpRingFraction(g.level, g.xp), 1000);
        figures.xp_lastFrame = g.xp;
    }
}

void updateDemandBars() {
    const CityRecord& g = cityRecord;
    GameTickFigures& figures = local().figures;
    // The remembered figures start at -1, so the first call draws the bars even for a city whose
    // counts are all 0.
    if (g.residential == figures.residential_LastFrame && g.commercial == figures.commercial_LastFrame &&
        g.industrial == figures.industrial_LastFrame)
        return;
    const DemandBars bars = demandBarValues(g.residential, g.commercial, g.industrial);
    hudFigures().showDemandBars(bars.residential, bars.commercial, bars.industrial);
    figures.residential_LastFrame = g.residential;
    figures.commercial_LastFrame = g.commercial;
    figures.industrial_LastFrame = g.industrial;
}

void idleSecond() {
    const CityRecord& g = cityRecord;
    levelUpOrMoveRing();
    updateDemandBars();
    if (tickState.lastSecond % 5 == 0) goalRewards().payNextGoalReward();
    if (g.firstLoad == 0 && g.level < 15)
        tutorialHints().refreshHints();
    else
        tutorialHints().removeHintList();
    // `frameCounter` counts frames, not seconds, so the test runs only when a tick second happens
    // to land on a multiple of ten.
    if (tickState.frameCounter % 10 == 0) tickConditions().testConnection();
    if (_gameOnline != tickState.lastOnlineState && g.firstLoad == 0)
        hudFigures().showOnlineIcon(_gameOnline);
    // Stored even during the first load, so a change seen then does not update the icon
    // afterwards.
    tickState.lastOnlineState = _gameOnline;
    // The pause shrinks only in idle seconds. From the starting 30, the 31st such second is the
    // first that can reach the advisor.
    if (tickState.advisorCooldown > 0)
        --tickState.advisorCooldown;
    else if (uiMode.empty() && g.firstLoad == 0 && g.cityAdvisor == 1)
        cityAdvisor().adviseCity();
}

void endSweep() {
    RunState& s = runState;
    if (!s.hasDoneFullCollection) {
        s.hasDoneFullCollection = true;
        goalRecalculations().recalculateAchievements();
    }
    // The next frame raises this to 2, an even number, so a sweep resuming there steps to column 1
    // and takes its upper rows first.
    tickState.frameCounter = 1;
    tickState.incomeColumn = 0;
    if (tickState.sweepMoney > sweepLogThreshold(cityRecord.level))
        s.logMessage(language.translate("collected") + ": $" + comma_value(tickState.sweepMoney));
    if (tickState.sweepGold > 0)
        s.logMessage(language.translate("collected") + ": " +
                     language.translate("<> gold", comma_value(tickState.sweepGold)));
    nlohmann::json& today = todaysIncome();
    today = today.get<double>() + tickState.sweepMoney;
    // Cleared only after logging and booking; left standing, the same takings would be added to
    // today's income again by the next sweep.
    tickState.sweepMoney = 0;
    tickState.sweepGold = 0;
}

// Half a column a frame: rows maxTilesY / 2 + 1 .. maxTilesY of the next column on even frames,
// rows 1 .. maxTilesY / 2 of the same column on odd ones.
void sweepIncome() {
    int fromRow = 1, toRow = maxTilesY / 2;
    if (tickState.frameCounter % 2 == 0) {
        ++tickState.incomeColumn;
        fromRow = maxTilesY / 2 + 1;
        toRow = maxTilesY;
    }
    // While a tool is active the column still advances but its tiles are not visited, so they
    // yield nothing in this pass. The bound admits column maxTilesX + 1, which is visited on the
    // frame that ends the sweep, so `buildings` must have that column.
    if (uiMode.empty() && tickState.incomeColumn <= maxTilesX + 1) {
        MapTile* column = buildings[tickState.incomeColumn];
        for (int y = fromRow; y <= toRow; ++y) {
            MapTile& t = column[y];
            if (t.building.empty() || isBuildingATree(t.building)) continue;
            if (const auto got = t.onFrame()) {
                tickState.sweepMoney += got->money;
                tickState.sweepGold += got->gold;
            }
        }
    }
    if (tickState.incomeColumn > maxTilesX) endSweep();
}

}  // namespace

void countIdleSecond() {
    TickState& s = tickState;
    ++s.idleSeconds;
    // The flag limits the device call to once per idle stretch; it must be cleared together with
    // the count for the next stretch to work.
    if (s.idleSeconds >= kIdleAfterSeconds && !s.idleTimerOn) {
        s.idleTimerOn = true;
        engine::device::setIdleTimer(true);
    }
}

void startTickState() {
    tickState = TickState{};
    tickState.lastSecond = engine::runtime().deviceClock().unixTime();
    tickState.lastFrameTime = engine::runtime().now();
}

double sweepLogThreshold(int level) {
    // Dividing by 10.0 keeps the fraction for `ceil`: level 10 gives 5,000 and level 11 gives
    // 10,000.
    return std::ceil(level / 10.0) * 5000;
}

// Demand is the gap between each count and its share, 3:2:1, of twice the present total. For R =
// 100, C = 0, I = 0 the total is 200 and the gaps are 0, 66.7 and 33.3. The scale m rises from
// 66.7 to 100 so that the commercial bar does not pass 1, giving bars of 0.01, 1 and 1.
DemandBars demandBarValues(double R, double C, double I) {
    const double T = 2 * (R + C + I);
    const double r = T * 3 / 6 - R, c = T * 2 / 6 - C, i = T * 1 / 6 - I;
    double m = std::max({r, c, i});
    // With counts of zero or more the gaps add up to half of T, so the largest is 0 only for an
    // empty city; returning here avoids dividing by zero.
    if (m == 0) return {};
    if (c / (m * 2 / 3) > 1) m = c / (2.0 / 3);
    if (i / (m * 1 / 3) > 1) m = i / (1.0 / 3);
    const auto bar = [](double v) { return v <= 0 ? 0.01 : v; };
    return {bar(r / m), bar(c / (m * 2 / 3)), bar(i / (m * 1 / 3))};
}

void onGameTick() {
    RunState& g = runState;
    placeLandNormalMap();

    const double now = engine::runtime().now();
    // A 20 ms frame gives 50; two frames with the same time keep the previous rate.
    if (const double d = now - tickState.lastFrameTime; d > 0) g.avgFPS = std::floor(1000 / d);
    tickState.lastFrameTime = now;

    const std::int64_t second = unixSecond();
    // If the device clock is set back, no tick second comes until it passes `lastSecond` again.
    const bool tickSecond = second > tickState.lastSecond;
    const bool live = g.loaded && g.myMap && g.canOnFrame;

    if (tickSecond) {
        // A game time of 0 means not yet set, and the count then starts from the device's second.
        g.gameTime = (g.gameTime != 0 ? g.gameTime : second) + 1;
        cityRecord.timePlayed += 1;
        tickState.lastSecond = second;

        countIdleSecond();
        if (live) {
            showHudFigures();
            if (tickState.tradeSeconds % 300 == 0 && settleTrade()) {
                // Counted before the early return, or the next second would settle again. A
                // settled trade gives the rest of this frame to the recalculation: no HUD
                // counters, sweep or minimap move.
                ++tickState.tradeSeconds;
                reCalculateStats();
                return;
            }
            ++tickState.tradeSeconds;
            showHudCounters();
            if (!tickConditions().overlayShown() && uiMode.empty()) idleSecond();
        }
    }

    ++tickState.frameCounter;
    if (!g.saving && live && g.canCollectIncome) sweepIncome();
    moveMiniMap();
}

void startGameTick() {
    // A runtime reset drops every game listener: the tick's id may name none any more.
    engine::ListenerId& listener = local().listener;
    if (listener && engine::runtime().enterFrame.contains(listener)) return;
    listener = engine::runtime().enterFrame.add([](const engine::FrameEvent&) { onGameTick(); });
}

void stopGameTick() {
    engine::ListenerId& listener = local().listener;
    if (listener) engine::runtime().enterFrame.remove(listener);
    listener = 0;
}

// Leaves `lastSecond` at 0, so `startTickState` has to run before ticking resumes, or the first
// frame counts as a new second.
void resetGameTick() {
    stopGameTick();
    local().figures = GameTickFigures{};
    tickState = TickState{};
}

}  // namespace gridmere
