#pragma once
// The game's global constants: platform flags, screen metrics, tile geometry, prices and limits,
// fonts and the accent colour, the level table, the goal tables and the brush tables.
// Everything here is set once at start-up (initConstants); only the screen metrics (on resize) and
// textFont (on a language change) move during a run.
#include <map>
#include <string>
#include <vector>

namespace gridmere {

// --- platform flags (from the device information; all false on a desktop build)
extern bool& isSim;
extern bool& isAndroid;
extern bool& isAmazon;
extern bool& isGoogle;
// A breadcrumb for the crash reporter, on the store build that keeps them (isGoogle).
void crumb(const std::string& text);
extern bool& isIOS;

// --- map size: set by start-up before initConstants() (buildingOffsetX depends on it)
extern int& maxTilesX;
extern int& maxTilesY;

// --- launch settings: the content area the game lays its screens out on. The launch settings name
// it 540 x 960 in portrait terms; the game runs in landscape, so content x runs over 960 units and
// content y over 540. The content area is scaled to fit the window with letterbox margins.
inline constexpr double contentWidth = 960;
inline constexpr double contentHeight = 540;
inline constexpr int framesPerSecond = 30;

// --- screen metrics (content units), recomputed by updateScreenMetrics on every resize
extern double& originX;  // where the visible area begins (negative with margins)
extern double& originY;
extern double& W;  // width and height of the visible area
extern double& H;
extern double& centreX;  // W / 2, H / 2 (offsets from the origin)
extern double& centreY;
extern double& headingTextX;
extern double& headingTextY;
extern double& closeButtonX;
extern double& closeButtonY;

// Recomputes the screen metrics for a window of the given size in pixels (the content area scaled
// to fit, centred). Returns the scale from content units to pixels.
double updateScreenMetrics(double windowWidth, double windowHeight);
// Sets the visible area in content units (its size and the position of its top-left corner) and
// the metrics derived from it: centre, heading and close-button positions.
void setVisibleArea(double width, double height, double left, double top);
// The visible area of the engine's current viewport; false (nothing changed) before it has one.
bool followCurrentViewport();

// --- tile geometry
inline constexpr double tileW = 60;
inline constexpr double tileH = 30;
inline constexpr double roadH = 40;
inline constexpr double tileZ = 6.666664;  // exactly this, not 20/3
inline constexpr double yScaleOffset = 0.9;
extern double& buildingOffsetX;  // 1 / (tileW * maxTilesX)

// --- prices, limits and factors
inline constexpr double iconSize = 60;
inline constexpr double expansionCost = 50000;
inline constexpr int maxWarehouseSpace = 150;
inline constexpr double popupAlpha = 0.9;
inline constexpr int maxLandHeight = 5;
inline constexpr double trafficScale = 0.833333;  // exactly this, not 5/6
inline constexpr int maxFiresPerDay = 100;
inline constexpr int maxAdsPerDay = 30;
inline constexpr double timeBetweenAds = 90;
inline constexpr int maxCars = 5000;
inline constexpr int maxRunwayLength = 8;

struct SellPrices {
    double power = 3, water = 3, food = 3, trash = 5;
};
inline constexpr SellPrices sellPrice{};

// --- fonts and colour
struct Colour {
    double r = 1, g = 1, b = 1, a = 1;
};
inline constexpr Colour textColour{0.4, 0.4, 1, 1};
inline constexpr const char* defaultTextFont = "fonts/carterone.ttf";
// The bold system font used for Russian, Japanese and Korean texts.
inline constexpr const char* systemBoldFont = "fonts/system-bold.ttf";
extern std::string& textFont;
inline constexpr const char* numberFont = "fonts/fffforwa.ttf";
inline constexpr const char* monserratLight = "fonts/montserrat-light.ttf";
inline constexpr const char* monserratBlack = "fonts/montserrat-black.ttf";

// --- level table. xp_Levels[L] is the total XP at which level L ends (L from 1); xp_Levels[0] is 0,
// the XP level 1 starts at. The last entry is 1e33, which no XP total reaches.
extern const std::vector<double> xp_Levels;
// The filled fraction of the HUD's level ring at `level` with `xp`, clamped to 0 .. 1.
double xpRingFraction(int level, double xp);

// --- the steps of the first-run tutorial: one translation key per step. Steps 3, 6, 9 and 12 point
// at a HUD button and show no text; the last one asks for the city's name.
extern const std::vector<std::string> tutorialSteps;

// --- brush tables. Grid[i][j] with 0-based indices: i runs along map x, j along map y, from the
// grid's first corner (see each table).
using Grid = std::vector<std::vector<double>>;
// radiationN (N = 1 .. 6): (N + 8) x (N + 8) weights for a building of size N, the first row and
// column N + 3 tiles before the anchor. radiation0: 7 x 7 for a single tile, from 3 tiles before it.
extern const Grid radiation0, radiation1, radiation2, radiation3, radiation4, radiation5, radiation6;
// The spread grid for a building size 1 .. 6, or nullptr for any other size.
const Grid* radiationFor(int size);
// Raise brushes landHeightNup (N = 1 .. 5) and lower brushes landHeightNdown (N = 0 .. 5): odd
// squares of land heights centred on the tile (see landHeightUp / landHeightDown).
extern const Grid landHeight1up, landHeight2up, landHeight3up, landHeight4up, landHeight5up;
extern const Grid landHeight0down, landHeight1down, landHeight2down, landHeight3down, landHeight4down,
    landHeight5down;
const Grid* landHeightUp(int height);    // 1 .. 5, else nullptr
const Grid* landHeightDown(int height);  // 0 .. 5, else nullptr

// Land-tile mask name -> height in pixels of the canvas for that mask.
extern const std::map<std::string, int> tileHeights;

// Sets the values that depend on the map size and resets the mutable ones (screen metrics for the
// default window, textFont). Called by start-up after maxTilesX and maxTilesY are set; tests call it
// to get back to the launch state.
void initConstants();

// The constants that move (platform flags, map size, screen metrics, the text font), owned by the game
// (app/game.hpp).
struct Constants {
    bool isSim = false;
    bool isAndroid = false;
    bool isAmazon = false;
    bool isGoogle = false;
    bool isIOS = false;
    int maxTilesX = 200;
    int maxTilesY = 200;
    double originX = 0;
    double originY = 0;
    double W = contentWidth;
    double H = contentHeight;
    double centreX = contentWidth / 2;
    double centreY = contentHeight / 2;
    double headingTextX = 20;
    double headingTextY = 25;
    double closeButtonX = contentWidth - 35;
    double closeButtonY = 25;
    double buildingOffsetX = 1.0 / (tileW * 200);
    std::string textFont = defaultTextFont;
};

}  // namespace gridmere
