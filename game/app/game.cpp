#include "app/game.hpp"

#include <memory>

namespace gridmere {

namespace {
// The one game of the program. It is made before main, in this file's turn of the static
// initialisation, like the objects it replaced; the names below are bound to its members at
// compile time (constinit), so no other file's initialisation can see them unbound.
Game theGame;
}  // namespace

Game& game() {
    return theGame;
}

GameParts& gameParts() {
    return theGame.parts;
}

void newGame() {
    std::destroy_at(&theGame);
    std::construct_at(&theGame);
}

// ------------------------------------------------------------------ the names into the game
constinit GameStats& gameStats = theGame.stats;
constinit std::string& _deviceID = theGame.deviceID;
constinit bool& _customerDebug = theGame.customerDebug;
constinit bool& _gameOnline = theGame.gameOnline;
constinit std::string& dataServerAddress = theGame.dataServerAddress;

// ------------------------------------------------------------------ model, view and the HUD

// ------------------------------------------------------------------ interface kit and drawing

// ------------------------------------------------------------------ simulation, online, goals,
// ------------------------------------------------------------------ vehicles and tools
constinit TickState& tickState = theGame.tickState;
constinit stats::RunSums& stats::runSums = theGame.runSums;
constinit std::vector<AchievementRow>& achievements = theGame.achievements;
constinit std::vector<ChallengeRow>& challenges = theGame.challenges;
constinit std::vector<TutorialRow>& tutorials = theGame.tutorials;
constinit std::vector<ShipPtr>& ships = theGame.ships;

// ------------------------------------------------------------------ scenes and the mini-game

}  // namespace gridmere
