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
constinit SceneManager& sceneManager = theGame.sceneManager;
constinit Sfx& sfx = theGame.sfx;
constinit Language& language = theGame.language;
constinit MultiPackManager& assetsManager = theGame.assetsManager;
constinit TextureBuffer& textureBuffer = theGame.textureBuffer;
constinit PropsBuffer& propsBuffer = theGame.propsBuffer;
constinit UiImageFactory& uiImage = theGame.uiImage;
constinit TextFieldFactory& newNativeTextField = theGame.newNativeTextField;
constinit OnlineSettings& onlineSettings = theGame.onlineSettings;
constinit Connection& connection = theGame.connection;
constinit AdManager& adManager = theGame.adManager;
constinit Analytics& ua = theGame.ua;
constinit std::shared_ptr<SignInWrapper>& fb = theGame.fb;
constinit std::shared_ptr<SignInWrapper>& gp = theGame.gp;
constinit std::shared_ptr<SignInWrapper>& apple = theGame.apple;
constinit StartupHooks& startupHooks = theGame.startupHooks;
constinit engine::GroupPtr& loadingImage = theGame.loadingImage;
constinit engine::GroupPtr& splashImage = theGame.splashImage;
constinit std::string& websiteAddress = theGame.websiteAddress;
constinit int& lowMemoryCountInSession = theGame.lowMemoryCountInSession;
constinit std::optional<bool>& doNotShowAds = theGame.doNotShowAds;

// ------------------------------------------------------------------ simulation, online, goals,
// ------------------------------------------------------------------ vehicles and tools

// ------------------------------------------------------------------ scenes and the mini-game

}  // namespace gridmere
