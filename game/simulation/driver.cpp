// The two drivers of the statistics run, the step dispatch, the building counts and the immediate
// figures of one building.
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "model/runstate.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "simulation/steps.hpp"

namespace gridmere {

namespace {

void print(const std::string& line) {
    engine::console::print(line);
}

// The crash reporter's trail of the Google store build.
// Runs one step or chunk; release builds log a failure and go on, debug builds let it through.
template <typename Fn>
void guarded(Fn&& fn) {
    callProtected("statistics", fn);
}

// One chunk of steps 5 to 7 (width 10 or 20 columns): the step moves the column on itself when
// it finishes; a failed chunk is skipped.
void stepChunk(int width) {
    if (!recalcFromColumn) recalcFromColumn = 1;
    recalcToColumn = *recalcFromColumn + width - 1;
    const int from = *recalcFromColumn;
    guarded([&] { reCalculateStatistics(from, recalcToColumn); });
    if (recalcFromColumn) *recalcFromColumn += width;
}

// Steps 1 to 4 and 8 to 11: a step that does not advance counts as failed; the fourth failure in
// a run starts it again from step 1.
void stepOnce(int& failures) {
    const int step = recalcStep;
    guarded([] { reCalculateStatistics(0, 0); });
    if (recalcStep != step) return;
    print("fail on step " + std::to_string(step));
    if (++failures > 3) {
        failures = 0;
        recalcStep = 1;
    }
}

// ------------------------------------------------------------------ the drivers' own state
struct NormalRun {
    std::optional<engine::ListenerId> handler;
    int failures = 0;
};
struct FullRun {
    std::optional<engine::ListenerId> handler;
    int failures = 0;
    int progress = 0;
    int lastStep = 0;
    double stepStart = 0;
    std::vector<std::function<void()>> onDone;
    std::shared_ptr<FullRunProgress> bar;
};
struct Drivers {
    NormalRun normal;
    FullRun full;
    // A request came while a run stepped or a save was under way: one more run follows.
    bool requestPending = false;
    // The current run has performed a step: a request from now on may come too late for it.
    bool stepsBegun = false;
    // Waits for a save to end before a pending request starts its run.
    std::optional<engine::ListenerId> saveWaiter;
};
Drivers& drivers() {
    return gamePart<Drivers>();
}

void stopHandler(std::optional<engine::ListenerId>& handler) {
    if (handler) engine::runtime().enterFrame.remove(*handler);
    handler.reset();
}

void startNormalRun();

void servePendingRequest() {
    Drivers& d = drivers();
    if (!d.requestPending) return;
    d.requestPending = false;
    reCalculateStats();
}

void recalcOnFrame() {
    Drivers& d = drivers();
    d.stepsBegun = true;
    const int step = recalcStep;
    if (step == 5) {
        stepChunk(10);
    } else if (step == 6 || step == 7) {
        stepChunk(20);
    } else if (step <= 11) {
        stepOnce(d.normal.failures);
    } else if (step == 12) {
        if (runState.canRecalculate) {
            goalRecalculations().recalculateAchievements();
            goalRecalculations().recalculateChallenges();
        }
        ++recalcStep;
    } else if (step == 13) {
        guarded([] { goalRecalculations().recalculateTutorials(); });
        ++recalcStep;
    } else {
        recalcRunning = false;
        recalcStep = 1;
        stopHandler(d.normal.handler);
        crumb("End reCalculateStats");
        servePendingRequest();
    }
}

void startNormalRun() {
    Drivers& d = drivers();
    crumb("Begin reCalculateStats");
    fullRecalcRunning = false;
    recalcRunning = true;
    recalcStep = 1;
    recalcFromColumn.reset();
    d.normal.failures = 0;
    d.stepsBegun = false;
    d.normal.handler = engine::runtime().enterFrame.add([](const engine::FrameEvent&) { recalcOnFrame(); });
}

int textureMegabytes() {
    Drivers& d = drivers();
    return d.full.bar ? static_cast<int>(d.full.bar->textureMemoryBytes() / 1048576) : 0;
}

void fullRecalcOnFrame() {
    Drivers& d = drivers();
    d.stepsBegun = true;
    if (d.full.bar) d.full.bar->setValue(d.full.progress);
    const double now = engine::runtime().now();
    if (recalcStep != d.full.lastStep) {
        d.full.lastStep = recalcStep;
        print("step " + std::to_string(recalcStep - 1) + " = " +
              std::to_string(static_cast<long long>(std::floor(now - d.full.stepStart))) + " ms");
        d.full.stepStart = now;
    }
    const int step = recalcStep;
    if (step == 5) {
        const bool first = !recalcFromColumn || *recalcFromColumn == 1;
        if (first) print("texture memory start: " + std::to_string(textureMegabytes()) + "mb");
        stepChunk(10);
        if (recalcToColumn >= 200 && recalcStep != 5)
            print("texture memory end: " + std::to_string(textureMegabytes()) + "mb");
    } else if (step == 6 || step == 7) {
        stepChunk(20);
    } else if (step <= 11) {
        stepOnce(d.full.failures);
    } else if (step == 12) {
        guarded([] { goalRecalculations().recalculateAchievements(); });
        guarded([] { goalRecalculations().recalculateChallenges(); });
        guarded([] { goalRecalculations().recalculateTutorials(); });
        ++recalcStep;
    } else {
        fullRecalcRunning = false;
        recalcRunning = false;
        recalcStep = 1;
        runState.loaded = true;
        stopHandler(d.full.handler);
        if (d.full.bar) d.full.bar->end();
        d.full.bar.reset();
        print("Done full");
        crumb("End reCalculateStatsFull");
        std::vector<std::function<void()>> done;
        done.swap(d.full.onDone);
        for (auto& fn : done)
            if (fn) fn();
        servePendingRequest();
        return;
    }
    ++d.full.progress;
}

}  // namespace

void reCalculateStats() {
    Drivers& d = drivers();
    // A run that has not stepped yet will see the change anyway.
    if (recalcRunning && !d.stepsBegun) return;
    if (recalcRunning || runState.saving) {
        // Served when the run ends, or when the save is over if no run steps.
        d.requestPending = true;
        if (!recalcRunning && !d.saveWaiter)
            d.saveWaiter = engine::runtime().enterFrame.add([](const engine::FrameEvent&) {
                if (runState.saving || recalcRunning) return;
                stopHandler(drivers().saveWaiter);
                servePendingRequest();
            });
        return;
    }
    stopHandler(d.saveWaiter);
    d.requestPending = false;
    startNormalRun();
}

void reCalculateStatsFull(std::function<void()> onDone, std::shared_ptr<FullRunProgress> progress) {
    Drivers& d = drivers();
    print("Start Full");
    crumb("Begin reCalculateStatsFull");
    // The full run takes over: a normal run stops where it is, a full run starts again; the full
    // run's figures serve any request made before it.
    stopHandler(d.normal.handler);
    stopHandler(d.full.handler);
    stopHandler(d.saveWaiter);
    d.requestPending = false;
    if (d.full.bar && d.full.bar != progress) d.full.bar->end();
    recalcRunning = true;
    fullRecalcRunning = true;
    recalcStep = 1;
    recalcFromColumn.reset();
    d.full.failures = 0;
    d.stepsBegun = false;
    d.full.progress = 0;
    d.full.lastStep = 0;
    d.full.stepStart = engine::runtime().now();
    d.full.onDone.push_back(std::move(onDone));
    d.full.bar = std::move(progress);
    if (d.full.bar) d.full.bar->begin(48);
    d.full.handler = engine::runtime().enterFrame.add([](const engine::FrameEvent&) { fullRecalcOnFrame(); });
}

bool reCalculateStatistics(int fromColumn, int toColumn) {
    const auto chunk = [&](void (*work)(int, int)) {
        if (fromColumn <= 200) work(fromColumn, std::min(toColumn, 200));
        if (toColumn >= 200 || fromColumn > 200) {
            recalcFromColumn.reset();
            ++recalcStep;
        }
    };
    switch (recalcStep) {
        case 1:
            stats::accessAndSupply();
            break;
        case 2:
            countBuildings();
            break;
        case 3:
            stats::demandAndShortages();
            break;
        case 4:
            stats::rebuildStaleCoverage();
            break;
        case 5:
            chunk(stats::drawUndrawnAndFlagged);
            return true;
        case 6:
            chunk(stats::spreadPollutionColumns);
            return true;
        case 7:
            chunk(stats::pollutionFactorColumns);
            return true;
        case 8:
            stats::supplyTestAndValues();
            break;
        case 9:
            stats::cityTotals();
            break;
        case 10:
            stats::incomeMultiplier();
            break;
        case 11:
            stats::ranking();
            break;
        default:
            return false;
    }
    ++recalcStep;
    return true;
}

void countBuildings() {
    std::vector<int> byId(InternedText::count(), 0);
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            if (t.building.empty() || t.building == codes::padlock || t.activeBuilding) continue;
            const auto id = t.building.id();
            if (id >= byId.size()) byId.resize(id + 1, 0);
            ++byId[id];
        }
    buildingsPlaced.clear();
    for (std::size_t id = 0; id < byId.size(); ++id)
        if (byId[id] > 0)
            buildingsPlaced[InternedText::fromId(static_cast<InternedText::Id>(id)).str()] = byId[id];
}

BuildingCount getCountOfBuildings(BuildingCode code) {
    BuildingCount n;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            if (t.building != code) continue;
            ++n.count;
            if (t.upgrade == 10) ++n.atTopUpgrade;
        }
    return n;
}

void reCalculateStatisticsForBuilding(int x, int y) {
    MapTile* tile = buildings.at(x, y);
    if (!tile) return;
    MapTile& t = *tile;
    TileDetails& d = t.details();
    const int u = t.upgrade;
    d.rt_power = stats::upgradedResource(d.power, u);
    d.rt_water = stats::upgradedResource(d.water, u);
    d.rt_food = stats::upgradedResource(d.food, u);
    d.rt_trash = stats::upgradedResource(d.trash, u);
    d.rt_residential = stats::upgradedPeople(d.residential, u);
    d.rt_jobs = stats::upgradedPeople(d.jobs, u);
    d.rt_happiness = stats::upgradedHappiness(t, d.happiness);
    d.rt_price = stats::upgradedValue(t.price, t.gold, u);
    double p = stats::pollutionBase(t, t.pollution);
    if (p > 0) p = p * (1 - d.pollutionFactor);
    d.rt_pollution = std::floor(p);
    const double f = d.happinessFactor;
    d.rt_happiness += std::fabs(d.rt_happiness) * f;
    d.rt_residential = std::floor(d.rt_residential + std::fabs(d.rt_residential) * f);
    d.rt_jobs = std::floor(d.rt_jobs + std::fabs(d.rt_jobs) * f);
}

void resetStatistics() {
    Drivers& d = drivers();
    stopHandler(d.normal.handler);
    stopHandler(d.full.handler);
    stopHandler(d.saveWaiter);
    d = Drivers{};
    resetStatisticsRunState();
}

}  // namespace gridmere
