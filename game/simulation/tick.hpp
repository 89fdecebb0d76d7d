#pragma once
// The game tick `onGameTick`, the city scene's per-frame callback for the whole life of the app.
//
// Every frame it places the land shading over the camera, measures the frame rate, sweeps half a
// map column for building income and moves the minimap's viewport. On the first frame of each new
// Unix second of the device clock (a tick second) it advances the game clock by exactly one,
// however long the frames were apart: game time does not catch up after a stall or a suspend, and
// only the resume handler sets it afresh (from the data server while online). While the own city
// is live (loaded, own map, `canOnFrame`) it settles trade on the first such second and then every
// 300, and refreshes the HUD figures; while it is also idle (no overlay, no tool) it raises the
// level, redraws the demand bars, pays one goal reward on seconds divisible by 5, keeps the hints
// and the online icon current, tests the connection now and then, and gives the advisor its turn.
//
// The HUD, the level-up pop-up, the goal rewards, the hints, the advisor, and the overlay and
// connection questions are ports (ports/compositionroot.hpp); the tick runs on a grid, the city
// record and the run state alone.
#include <cstdint>

namespace gridmere {

// The tick's own counters: its clock, the trade and advisor pauses, the income sweep's position and
// takings, and the idle-second count (which the camera sets back on a touch or a resume).
// `startTickState` starts them from now when the city scene's module loads.
struct TickState {
    std::int64_t lastSecond = 0;  // the wall-clock second of the tick's last step
    int tradeSeconds = 0;
    int advisorCooldown = 30;
    int advisorMessageCount = 0;
    bool lastOnlineState = false;
    int frameCounter = 0, incomeColumn = 0;
    double sweepMoney = 0, sweepGold = 0;
    double lastFrameTime = 0;  // ms
    // Tick seconds without a touch on the map or a resume; from 600 on the device may idle
    // (`idleTimerOn`) until the next touch or resume.
    int idleSeconds = 0;
    bool idleTimerOn = false;
};
extern TickState& tickState;
void startTickState();

// The tick keeps the figures it last showed on the level ring and the demand bars.
struct GameTickFigures {
    double xp_lastFrame = 0;
    double residential_LastFrame = -1, commercial_LastFrame = -1, industrial_LastFrame = -1;
};

// Registers onGameTick for every frame; a second call does nothing. The city scene calls it once,
// when its module loads (after loadLevelState), and never takes it off in play.
void startGameTick();
// Takes the tick off the frame event (tests, the end of the app).
void stopGameTick();

// One frame of the tick (what startGameTick registers).
void onGameTick();

// The demand bars' values for R residents, C commercial and I industrial jobs: each 0.01 .. 1,
// all 1 when there is no demand at all.
struct DemandBars {
    double residential = 1, commercial = 1, industrial = 1;
};
DemandBars demandBarValues(double R, double C, double I);

// Tick seconds a city may go untouched before the device is allowed to idle.
inline constexpr int kIdleAfterSeconds = 600;
// One tick second without a touch: from the 600th on the device idle timer may run.
void countIdleSecond();

// The money a sweep must exceed at `level` to be logged: ceil(level / 10) x 5,000.
double sweepLogThreshold(int level);

// Unregisters; the tick's figures and counters back to their first values (tests).
void resetGameTick();

}  // namespace gridmere
