#include "model/constants.hpp"

#include <algorithm>
#include <cmath>

#include "engine/crashreporter.hpp"
#include "engine/platform.hpp"

namespace gridmere {

void crumb(const std::string& text) {
    if (isGoogle) engine::crashreporter::breadcrumb(text);
}

double updateScreenMetrics(double windowWidth, double windowHeight) {
    if (!(windowWidth > 0) || !(windowHeight > 0)) {
        windowWidth = contentWidth;
        windowHeight = contentHeight;
    }
    const double scale = std::min(windowWidth / contentWidth, windowHeight / contentHeight);
    setVisibleArea(windowWidth / scale, windowHeight / scale, (contentWidth - windowWidth / scale) / 2,
                   (contentHeight - windowHeight / scale) / 2);
    return scale;
}

void setVisibleArea(double width, double height, double left, double top) {
    W = width;
    H = height;
    originX = left;
    originY = top;
    centreX = W / 2;
    centreY = H / 2;
    headingTextX = originX + 20;
    headingTextY = originY + 25;
    closeButtonX = originX + W - 35;
    closeButtonY = originY + 25;
}

bool followCurrentViewport() {
    const engine::Viewport& vp = engine::currentViewport();
    if (!(vp.actualWidth > 0) || !(vp.actualHeight > 0)) return false;
    setVisibleArea(vp.actualWidth, vp.actualHeight, vp.screenOriginX, vp.screenOriginY);
    return true;
}

void initConstants() {
    buildingOffsetX = 1.0 / (tileW * maxTilesX);
    textFont = defaultTextFont;
    updateScreenMetrics(contentWidth, contentHeight);
}

// ---------------------------------------------------------------------------------------------
// Level table

namespace {
std::vector<double> makeLevels() {
    std::vector<double> v = {
        0,       100,     200,     350,     600,     1100,    1850,    2850,    4100,    5600,    8100,
        10850,   13850,   17100,   20850,   24850,   29100,   33600,   38600,   43850,   49350,   55100,
        61100,   67350,   74100,   81600,   89350,   97350,   105600,  114100,  122850,  131850,  141100,
        150600,  160350,  170600,  181350,  192350,  203850,  215850,  228100,  240600,  253350,  266350,
        279850,  293600,  307600,  321850,  336600,  351600,  367100,  382850,  398850,  415100,  431600,
        448350,  465350,  482600,  500350,  518350,  536650,  555350,  574350,  593750,  613600,  633850,
        654600,  675850,  697650,  719900,  742650,  766000,  790000,  814500,  839500,  865100,  891300,
        918300,  946050,  974550,  1003550, 1033300, 1063800, 1095300, 1128050, 1161800, 1196800, 1233050,
        1270550, 1309550, 1350050, 1392550, 1436550, 1482050, 1529550, 1579050, 1630550, 1684550, 1741050,
        1799550, 2000000,
    };
    // From level 101 on each level needs 100,000 XP more than the one before; the table closes
    // with a threshold no XP total reaches, where the level stops rising.
    double xp = 2200450;
    for (int level = 101; level <= 899; ++level, xp += 100000) v.push_back(xp);
    v.push_back(1e33);
    return v;
}
}  // namespace

const std::vector<double> xp_Levels = makeLevels();

double xpRingFraction(int level, double xp) {
    const int last = static_cast<int>(xp_Levels.size()) - 1;
    level = std::clamp(level, 1, last);
    const double lo = level == 1 ? 0 : xp_Levels[static_cast<std::size_t>(level - 1)];
    const double hi = xp_Levels[static_cast<std::size_t>(level)];
    const double f = level == 1 ? xp / hi : (xp - lo) / (hi - lo);
    return std::clamp(f, 0.0, 1.0);
}

const std::vector<std::string> tutorialSteps = {
    "welcome, mayor! this patch of land is your new city. let me show you how to make it grow.",
    "every city starts with its people, and people need homes. tap the build button and choose a house.",
    "",  // a pointer step: build a house
    "well done! your residents want work and shops nearby. let's build a business next.",
    "businesses give jobs to your residents and pay you money. choose one from the build button.",
    "",  // a pointer step: build a business
    "great! buildings need roads. open the build menu beside the build button and pick the road tool.",
    "drag along the land to lay a road, then tap yes to keep it.",
    "",  // a pointer step: lay a road
    "your city is taking shape. flowers, trees and parks make residents happier.",
    "add a decoration or two: they are in the build button too.",
    "",  // a pointer step: add decorations
    "that's the basics! keep building to earn xp and unlock more buildings. now give your city a name."};

// ---------------------------------------------------------------------------------------------
// Brush tables

namespace {
// Weights of the four-tile fall-off of the spread grids. Corner[r][c] is the weight r rows and c
// columns in from a corner; Edge[d] the weight d tiles in from an edge, away from the corners.
constexpr double corner4[4][4] = {
    {0, 0, 0.1, 0.3},
    {0, 0.2, 0.3, 0.5},
    {0.1, 0.3, 0.5, 0.7},
    {0.3, 0.5, 0.7, 0.9},
};
constexpr double edge4[4] = {0.4, 0.6, 0.8, 1.0};

Grid makeRadiation(int size) {
    const int n = size + 8;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int di = std::min(i, n - 1 - i), dj = std::min(j, n - 1 - j);
            double w = 1.0;
            if (di < 4 && dj < 4)
                w = corner4[di][dj];
            else if (di < 4)
                w = edge4[di];
            else if (dj < 4)
                w = edge4[dj];
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = w;
        }
    return g;
}

Grid makeRadiation0() {
    // 7 x 7 around a single tile: a three-tile fall-off.
    constexpr double c3[3][3] = {{0, 0.1, 0.3}, {0.1, 0.4, 0.6}, {0.3, 0.6, 0.9}};
    constexpr double e3[3] = {0.4, 0.7, 1.0};
    Grid g(7, std::vector<double>(7, 1.0));
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const int di = std::min(i, 6 - i), dj = std::min(j, 6 - j);
            double w = 1.0;
            if (di < 3 && dj < 3)
                w = c3[di][dj];
            else if (di < 3)
                w = e3[di];
            else if (dj < 3)
                w = e3[dj];
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = w;
        }
    return g;
}

// Raise brush to height h: the tile itself reaches h and each ring around it one less, so that
// neighbouring tiles never differ by more than one step. The outermost ring reads 0.5 (kept as 0).
Grid makeUp(int h) {
    const int r = h;
    const int n = 2 * r + 1;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int d = std::max(std::abs(i - r), std::abs(j - r));
            const double v = h - d;
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v > 0 ? v : 0.5;
        }
    return g;
}

// Lower brush to height h: a flat 3 x 3 basin at h around the tile, and each ring beyond it may
// stay one higher. The basin is what makes a flat tile go down at all: a single tile sunk below
// all eight neighbours is a pit, and a pit is lifted back to their height.
Grid makeDown(int h) {
    const int r = maxLandHeight - h + 1;
    const int n = 2 * r + 1;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int d = std::max(std::abs(i - r), std::abs(j - r));
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                std::min(maxLandHeight, h + std::max(0, d - 1));
        }
    return g;
}
}  // namespace

const Grid radiation0 = makeRadiation0();
const Grid radiation1 = makeRadiation(1);
const Grid radiation2 = makeRadiation(2);
const Grid radiation3 = makeRadiation(3);
const Grid radiation4 = makeRadiation(4);
const Grid radiation5 = makeRadiation(5);
const Grid radiation6 = makeRadiation(6);

const Grid* radiationFor(int size) {
    switch (size) {
        case 1:
            return &radiation1;
        case 2:
            return &radiation2;
        case 3:
            return &radiation3;
        case 4:
            return &radiation4;
        case 5:
            return &radiation5;
        case 6:
            return &radiation6;
        default:
            return nullptr;
    }
}

const Grid landHeight1up = makeUp(1);
const Grid landHeight2up = makeUp(2);
const Grid landHeight3up = makeUp(3);
const Grid landHeight4up = makeUp(4);
const Grid landHeight5up = makeUp(5);
const Grid landHeight0down = makeDown(0);
const Grid landHeight1down = makeDown(1);
const Grid landHeight2down = makeDown(2);
const Grid landHeight3down = makeDown(3);
const Grid landHeight4down = makeDown(4);
const Grid landHeight5down = makeDown(5);

const Grid* landHeightUp(int height) {
    switch (height) {
        case 1:
            return &landHeight1up;
        case 2:
            return &landHeight2up;
        case 3:
            return &landHeight3up;
        case 4:
            return &landHeight4up;
        case 5:
            return &landHeight5up;
        default:
            return nullptr;
    }
}

const Grid* landHeightDown(int height) {
    switch (height) {
        case 0:
            return &landHeight0down;
        case 1:
            return &landHeight1down;
        case 2:
            return &landHeight2down;
        case 3:
            return &landHeight3down;
        case 4:
            return &landHeight4down;
        case 5:
            return &landHeight5down;
        default:
            return nullptr;
    }
}

const std::map<std::string, int> tileHeights = {
    {"flat", 30},      {"left", 37},      {"top", 37},      {"right", 37},      {"down", 30},
    {"leftright", 37}, {"topdown", 44},   {"lefttop", 44},  {"topright", 44},   {"rightdown", 37},
    {"downleft", 37},  {"threeleft", 44}, {"threetop", 44}, {"threeright", 44}, {"threedown", 44},
};

}  // namespace gridmere
