#include "app/game.hpp"

#include <memory>

#include "scenes/tutorial.hpp"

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

// ------------------------------------------------------------------ scenes and the mini-game
constinit OfferButton& offerButton = theGame.offerButton;
constinit bool& skipTutorialOnStart = theGame.skipTutorialOnStart;
constinit ScreenCapture& captureForScreenshot = theGame.captureForScreenshot;

}  // namespace gridmere
