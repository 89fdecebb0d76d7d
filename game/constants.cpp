/*
 * Turns window sizes, XP totals and brush heights into the numbers the game reads. The screen
 * values are plain globals that change together: updateScreenMetrics and followCurrentViewport
 * both end in setVisibleArea, and initConstants puts them back to the content size. The level,
 * goal and brush tables are const globals, filled once by their helper functions or initialiser
 * lists during static initialisation. The brush lookups hand out pointers to those globals, so the
 * caller frees nothing and must expect null for a size or height without a brush.
 */
#include "constants.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform.hpp"

namespace gridmere {

// initConstants does not reset these flags, so a value set before it runs stays in force.
bool isSim = false;
bool isAndroid = false;
bool isAmazon = false;
bool isGoogle = false;
bool isIOS = false;

// buildingOffsetX is derived from maxTilesX but does not follow it: after a change of the map's
// width it keeps its old value until initConstants runs again.
int maxTilesX = 200;
int maxTilesY = 200;

// The starting values describe a window of exactly the content size with its corner at 0. That is
// the state initConstants produces too, so a reader that comes before the first measurement still
// finds values that fit together.
double originX = 0, originY = 0;
double W = contentWidth, H = contentHeight;
double centreX = contentWidth / 2, centreY = contentHeight / 2;
double headingTextX = 20, headingTextY = 25;
double closeButtonX = contentWidth - 35, closeButtonY = 25;

// The 200 repeats the starting value of maxTilesX. Change both together, or the two disagree until
// initConstants works the offset out again.
double buildingOffsetX = 1.0 / (tileW * 200);
std::string textFont = defaultTextFont;

// Fits the content area into the window and returns the window units per content unit. A window
// twice as wide as the content and equally high gives scale 1, a visible width of 2 * contentWidth
// and a left edge at -contentWidth / 2.
double updateScreenMetrics(double windowWidth, double windowHeight) {
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    // One bad side replaces both, since a ratio of one real and one assumed side would distort the
    // visible area.
    if (!(windowWidth > 0) || !(windowHeight > 0)) {
        windowWidth = contentWidth;
        windowHeight = contentHeight;
    }
    // The smaller ratio keeps the whole content area in view; the other direction then shows extra
    // space instead of cutting something off.
    const double scale = std::min(windowWidth / contentWidth, windowHeight / contentHeight);
    // The surplus is split evenly between the two sides, which makes left and top zero or
    // negative: content coordinate 0 stays where it was and the visible area reaches beyond it.
    setVisibleArea(windowWidth / scale, windowHeight / scale, (contentWidth - windowWidth / scale) / 2,
                   (contentHeight - windowHeight / scale) / 2);
    return scale;
}

// The single place where the screen values are written after start-up. The area and its origin
// come first because the centre, heading and close button positions are worked out from them. Note
// that centreX and centreY are half the size and do not include the origin.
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

// Takes over the area the engine reports. Without a usable size it returns false and leaves the
// earlier values untouched, so the caller can go on with them or fall back on updateScreenMetrics.
bool followCurrentViewport() {
    const engine::Viewport& vp = engine::currentViewport();
    if (!(vp.actualWidth > 0) || !(vp.actualHeight > 0)) return false;
    setVisibleArea(vp.actualWidth, vp.actualHeight, vp.screenOriginX, vp.screenOriginY);
    return true;
}

// Overwrites whatever visible area was measured before, so a call to followCurrentViewport or
// updateScreenMetrics for the real window has to come after it.
void initConstants() {
    buildingOffsetX = 1.0 / (tileW * maxTilesX);
    textFont = defaultTextFont;
    updateScreenMetrics(contentWidth, contentHeight);
}

// ---------------------------------------------------------------------------------------------
// Level table

namespace {
// Builds the table in which entry n is the XP total that ends level n. The literal part fills
// entries 0 to 100, the loop 101 to 899, and the closing threshold is entry 900. Adding or
// removing a literal shifts the entries after it against the level numbers of the loop.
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
    // The loop's level counts entries and is not stored. The first value pushed is 2,200,450 for
    // entry 101, the last 2,200,450 + 798 * 100,000 = 82,000,450 for entry 899.
    for (int level = 101; level <= 899; ++level, xp += 100000) v.push_back(xp);
    v.push_back(1e33);
    return v;
}
}  // namespace

// Filled at run time before main. Code in another source file must not read it from its own static
// initialisers, because the language does not fix the order between files and the vector may still
// be empty.
const std::vector<double> xp_Levels = makeLevels();

// Climbs from the given level while the total covers that level's threshold, so it can pass
// several levels in one call but never takes an earned level away. From level 1 with 250 XP it
// passes 100 and 200, stops at 350 and returns 3. An XP total equal to a threshold already counts
// as the next level.
int levelForXP(int level, double xp) {
    if (level < 1) level = 1;
    // The last index is 900, and the loop stops there even for an infinite total, so the table is
    // never read past its end. A level passed in above 900 comes back unchanged.
    const int last = static_cast<int>(xp_Levels.size()) - 1;
    while (level < last && xp >= xp_Levels[static_cast<std::size_t>(level)]) ++level;
    return level;
}

// Gives the share of the current level already done, measured between the thresholds on either
// side. Level 3 with 250 XP lies between 200 and 350, so the result is 50 / 150, about 0.33. At
// level 900 the upper threshold is so large that the ring stays practically empty.
double xpRingFraction(int level, double xp) {
    const int last = static_cast<int>(xp_Levels.size()) - 1;
    // Keeps both indexes, level - 1 and level, inside the table for any input: level 0 is treated
    // as 1 and level 1000 as 900.
    level = std::clamp(level, 1, last);
    const double lo = level == 1 ? 0 : xp_Levels[static_cast<std::size_t>(level - 1)];
    const double hi = xp_Levels[static_cast<std::size_t>(level)];
    const double f = level == 1 ? xp / hi : (xp - lo) / (hi - lo);
    // The level and the XP may be out of step for a moment. Level 3 with 180 XP would give -20 /
    // 150 and reads 0; a total beyond the next threshold reads 1.
    return std::clamp(f, 0.0, 1.0);
}

// ---------------------------------------------------------------------------------------------
// Goal tables

namespace {
// One goal with its five stars, unrolled into five rows by makeAchievements. The targets go from
// the easiest star to the hardest, which is not always upwards: "conservationist" runs from 50
// down to 10, so code must not assume that a larger number is the harder one.
struct AchievementDef {
    const char* name;
    const char* text;
    double targets[5];
    double money;  // reward in money of the first star; each star pays its number times this
};

// The order of this list is the order of the saved progress string: never reorder, only append.
const AchievementDef achievementDefs[] = {
    {"house builder", "build <> residential buildings", {10, 25, 50, 100, 200}, 2000},
    {"entrepreneur", "build <> commercial buildings", {10, 25, 50, 100, 200}, 2000},
    {"industrial magnate", "build <> industrial buildings", {5, 15, 30, 60, 120}, 2500},
    {"nature lover", "plant <> trees", {25, 50, 100, 250, 500}, 1000},
    {"community spirit", "build <> community buildings", {5, 10, 25, 50, 100}, 2500},
    {"community provider", "build <> city service buildings", {3, 6, 12, 25, 50}, 3000},
    {"road worker", "lay <> roads", {50, 100, 250, 500, 1000}, 1500},
    {"path layer", "lay <> paths", {25, 50, 100, 250, 500}, 1000},
    {"track layer", "lay <> railway tracks", {25, 50, 100, 250, 500}, 2000},
    {"relocator", "move <> buildings", {10, 25, 50, 100, 250}, 1000},
    {"landscaper", "raise or lower the land <> times", {25, 50, 100, 250, 500}, 1000},
    {"demolisher", "demolish <> buildings", {10, 25, 50, 100, 250}, 1000},
    {"improver", "upgrade <> buildings", {10, 25, 50, 100, 250}, 2000},
    {"time saver", "use rapid build <> times", {5, 10, 25, 50, 100}, 1500},
    {"city builder", "reach a population of <>", {500, 1000, 2500, 5000, 10000}, 3000},
    {"city employer", "provide <> jobs", {500, 1000, 2500, 5000, 10000}, 3000},
    {"master upgrader", "upgrade <> roads", {25, 50, 100, 250, 500}, 1500},
    {"city investor", "spend $<> on buildings", {100000, 250000, 500000, 1000000, 2500000}, 5000},
    {"city banker", "collect $<> in income", {100000, 250000, 500000, 1000000, 2500000}, 5000},
    {"developer", "reach level <>", {5, 10, 20, 30, 50}, 5000},
    {"commercial baron",
     "collect $<> from commercial buildings",
     {50000, 100000, 250000, 500000, 1000000},
     4000},
    {"captain of industry",
     "collect $<> from industrial buildings",
     {50000, 100000, 250000, 500000, 1000000},
     4000},
    {"community focused", "spend $<> on community buildings", {50000, 100000, 250000, 500000, 1000000}, 4000},
    {"ecologist", "build <> decorations", {10, 25, 50, 100, 250}, 1500},
    {"power mad", "produce <> units of power", {100, 250, 500, 1000, 2500}, 3000},
    {"water provider", "produce <> units of water", {100, 250, 500, 1000, 2500}, 3000},
    {"big spender", "spend <> gold", {10, 25, 50, 100, 250}, 2500},
    {"prospector", "collect <> gold", {5, 10, 25, 50, 100}, 2500},
    {"tax inspector", "collect income <> times", {100, 250, 500, 1000, 2500}, 2000},
    {"tax collector", "collect $<> in taxes", {25000, 50000, 100000, 250000, 500000}, 3000},
    {"attentive host", "receive <> visits", {10, 25, 50, 100, 250}, 2000},
    {"social butterfly", "visit <> cities", {5, 10, 25, 50, 100}, 2000},
    {"masterful host", "earn <> achievement stars", {25, 75, 150, 250, 350}, 10000},
    {"challenge master", "complete <> challenges", {10, 20, 30, 40, 50}, 10000},
    {"logistician", "build <> transport buildings", {5, 10, 25, 50, 100}, 2500},
    {"transit manager", "lay <> subway tracks", {25, 50, 100, 250, 500}, 2000},
    {"tax minister", "collect $<> from tolls", {10000, 25000, 50000, 100000, 250000}, 3000},
    {"extravagant builder", "build <> special buildings", {1, 3, 5, 10, 20}, 5000},
    {"storage depot", "store <> buildings in the warehouse", {5, 10, 25, 50, 100}, 1500},
    {"gold miner", "collect <> gold from buildings", {5, 10, 25, 50, 100}, 3000},
    {"puzzle gamer", "score <> in the mini game", {1000, 2500, 5000, 10000, 25000}, 2000},
    {"land owner", "buy <> blocks of land", {1, 5, 10, 25, 50}, 5000},
    {"money bags", "have $<> in the bank", {100000, 250000, 500000, 1000000, 5000000}, 5000},
    {"cut the ribbon", "place <> buildings", {25, 50, 100, 250, 500}, 2000},
    {"city tycoon", "reach a city value of $<>", {1000000, 2500000, 5000000, 10000000, 25000000}, 10000},
    {"firefighter", "put out <> fires", {5, 10, 25, 50, 100}, 2000},
    {"gardener", "build <> parks", {5, 10, 25, 50, 100}, 1500},
    {"networker", "add <> friends", {1, 3, 5, 10, 25}, 2000},
    {"conservationist", "keep pollution below <>", {50, 40, 30, 20, 10}, 3000},
    {"master city builder", "reach a population of <>", {25000, 50000, 100000, 250000, 500000}, 10000},
    {"master employer", "provide <> jobs", {25000, 50000, 100000, 250000, 500000}, 10000},
    {"master improver", "upgrade <> buildings to the top level", {5, 10, 25, 50, 100}, 5000},
    {"land proprietor", "own <> blocks of land", {50, 100, 250, 500, 1000}, 10000},
    {"be the boss", "build <> government buildings", {1, 3, 5, 10, 20}, 5000},
    {"master developer", "reach level <>", {60, 75, 100, 150, 200}, 25000},
    {"industrial mogul", "build <> industrial buildings", {150, 200, 300, 400, 500}, 10000},
    {"farmer", "build <> farms", {5, 10, 25, 50, 100}, 1500},
    {"agriculturalist", "produce <> units of food", {100, 250, 500, 1000, 2500}, 3000},
    {"horticulturist", "change <> land textures", {25, 50, 100, 250, 500}, 1000},
    {"trash collector", "process <> units of trash", {100, 250, 500, 1000, 2500}, 3000},
    {"power seller", "sell <> units of power", {1000, 5000, 10000, 50000, 100000}, 3000},
    {"water seller", "sell <> units of water", {1000, 5000, 10000, 50000, 100000}, 3000},
    {"food seller", "sell <> units of food", {1000, 5000, 10000, 50000, 100000}, 3000},
    {"trash seller", "sell <> units of trash", {1000, 5000, 10000, 50000, 100000}, 3000},
    {"commander", "build <> military buildings", {1, 3, 5, 10, 25}, 5000},
    {"strategist", "build <> runways", {3, 6, 12, 25, 50}, 4000},
    {"tax man", "collect $<> from transport", {10000, 25000, 50000, 100000, 250000}, 3000},
    {"subway operator", "build <> subway stations", {1, 3, 5, 10, 25}, 4000},
    {"power buyer", "buy <> units of power", {1000, 5000, 10000, 50000, 100000}, 2000},
    {"water buyer", "buy <> units of water", {1000, 5000, 10000, 50000, 100000}, 2000},
    {"food buyer", "buy <> units of food", {1000, 5000, 10000, 50000, 100000}, 2000},
    {"trash buyer", "buy <> units of trash", {1000, 5000, 10000, 50000, 100000}, 2000},
    {"astronaut", "launch <> rockets", {1, 5, 10, 25, 50}, 5000},
    {"space program", "build <> space buildings", {1, 2, 3, 5, 10}, 10000},
    {"tax gatherer", "collect $<> from buildings", {1000000, 2500000, 5000000, 10000000, 25000000}, 10000},
};

// Writes the five rows of a goal next to each other, so goal g (from 0) and star s (from 1) are
// found at row 5 * g + s - 1: the second star of "entrepreneur" is row 6. For "house builder" the
// money goes 2000, 4000, 6000, 8000, 10000, and the last value of the row is the star number. The
// <> stays in the text for whoever shows it.
std::vector<AchievementRow> makeAchievements() {
    std::vector<AchievementRow> rows;
    for (const auto& d : achievementDefs)
        for (int star = 1; star <= 5; ++star)
            rows.push_back(
                {d.name, star, d.targets[star - 1], d.text, d.money * star, static_cast<double>(star)});
    return rows;
}

// The target equals the number of buildings the text asks for. It has to be changed along with the
// text, and it moves the reward too, since makeChallenges pays 5000 for each unit of it.
struct ChallengeDef {
    const char* name;
    double target;
    const char* text;
};

// The order of this list is the order of the saved progress string: never reorder, only append.
const ChallengeDef challengeDefs[] = {
    {"farmer", 3, "Build a wheat field, a corn field and a farmhouse"},
    {"fruit grower", 3, "Build an orange orchard, a citrus orchard and an apple orchard"},
    {"newsagent", 2, "Build a newsagent and a printers"},
    {"bookbinder", 3, "Build a book store, a library and a paper mill"},
    {"sweet maker", 2, "Build a sweet shop and a confectionary plant"},
    {"landlord", 5, "Build five small houses"},
    {"premier developer", 3, "Build three small towers"},
    {"dairy farmer", 3, "Build a cow farm, a dairy and cattle sheds"},
    {"tailor", 2, "Build a clothing factory and a fashion store"},
    {"police chief", 3, "Build three police stations"},
    {"internet savvy", 2, "Build a cyber cafe and a computer manufacturer"},
    {"farm storage", 3, "Build a granary, a small silo and a large silo"},
    {"coal miner", 2, "Build a coal mine and a coal power station"},
    {"harness the wind", 4, "Build four wind turbines"},
    {"ecologist", 3, "Build a recycling plant, a solar farm and an eco power plant"},
    {"coffee break", 3, "Build three coffee shops"},
    {"flower expert", 3, "Build a florist, a garden center and a flower bed"},
    {"master baker", 2, "Build a bakery and a food processing plant"},
    {"supply chain manager", 3, "Build a container pier, a container yard and a cargo port"},
    {"animal lover", 3, "Build a pet store, a veterinary center and a zoo"},
    {"for the kids", 3, "Build a school, a carousel and a fun fair"},
    {"meeting place", 3, "Build a town hall, a small park and a fountain"},
    {"health conscious", 3, "Build a gym, a medical center and a hospital"},
    {"well educated", 3, "Build a school, a college and a university"},
    {"place of worship", 3, "Build a small church, a small mosque and a small synagogue"},
    {"fix it yourself", 2, "Build a hardware store and a workshop"},
    {"oil baron", 3, "Build an oil pump, a twin oil pump and an oil refinery"},
    {"luxury living", 2, "Build an elite skyscraper and a large hotel"},
    {"lord of the manor", 2, "Build a stately home and a manor house"},
    {"cobbler", 2, "Build a shoe store and a tannery"},
    {"king for a day", 2, "Build a palace and a grand gate"},
    {"fitness freak", 3, "Build a gym, a tennis court and a leisure center"},
    {"pretty city", 5, "Build five statues"},
    {"train operator", 2, "Build two train stations"},
    {"gold medalist", 2, "Build an athletics stadium and a football stadium"},
    {"nightlife", 3, "Build a night club, a bowling alley and a large casino"},
    {"fallen soldier", 1, "Build a war memorial"},
    {"stock trader", 2, "Build a stock exchange and a trade center"},
    {"environmentalist", 4,
     "Build a solar array, a solar tower, a geothermal plant and a hydroelectric plant"},
    {"sea freight", 2, "Build a cargo pier and a cargo port"},
    {"trend setter", 3, "Build a hair salon, a fashion store and a shoe store"},
    {"congestion manager", 3, "Build a toll booth, a toll plaza and a car park"},
    {"maitre de", 2, "Build a motel and a large hotel"},
    {"bookworm", 2, "Build a book store and a library"},
    {"astronomer", 2, "Build a planetarium and a radar station"},
    {"art critic", 3, "Build a theatre, a museum and an art gallery"},
    {"fun day out", 3, "Build a carousel, a ferris wheel and an aquarium"},
    {"air traffic controller", 3,
     "Build a small control tower, a large control tower and a passenger terminal"},
    {"sea farer", 3, "Build a marina, a yacht club and a boat hire"},
    {"shipping executive", 3, "Build a pier, a port and a ferry port"},
};

// Makes one row per challenge. The first, "farmer", gets 5000 * 3 = 15,000 as its money value and
// 1 as its last value; "fruit grower" gets 15,000 and 2, "newsagent" 10,000 and 3, and
// "bookbinder" starts again at 1.
std::vector<ChallengeRow> makeChallenges() {
    std::vector<ChallengeRow> rows;
    int i = 0;
    for (const auto& d : challengeDefs) {
        // The last value comes from the position in the list, not from the challenge, so moving an
        // entry would change the values of its neighbours as well. The 0 fills the place that
        // holds the star number in an achievement row.
        rows.push_back({d.name, 0, d.target, d.text, 5000 * d.target, static_cast<double>(1 + i % 3)});
        ++i;
    }
    return rows;
}
}  // namespace

const std::vector<AchievementRow> achievements = makeAchievements();
const std::vector<ChallengeRow> challenges = makeChallenges();

// Goal 10 counts land raised or lowered and goal 25 railway pieces laid; the others count placed
// buildings of their code.
const std::vector<TutorialRow> tutorials = {
    {1, "build <> small houses", 3, "r1", "residential"},
    {2, "build a corner store", 1, "c166", "commercial"},
    {3, "build a small wind turbine", 1, "u1", "utilities"},
    {4, "build a water pump", 1, "u5", "utilities"},
    {5, "build a waste plant", 1, "u3", "utilities"},
    {6, "build a wheat field", 1, "f1", "farming"},
    {7, "plant <> trees", 5, "t105,t110,t111,t112", "decorations"},
    {8, "build a workshop", 1, "i57", "industrial"},
    {9, "build <> cottages", 2, "r2", "residential"},
    {10, "raise or lower the land <> times", 5, "", ""},
    {11, "build a police station", 1, "g1,g134", "community"},
    {12, "build a coffee shop", 1, "c4", "commercial"},
    {13, "build a fire station", 1, "g2", "community"},
    {14, "build a medical center", 1, "g3", "community"},
    {15, "build <> flower beds", 3, "d1", "decorations"},
    {16, "build a bus stop", 1, "p5", "transport"},
    {17, "build a school", 1, "g4", "community"},
    {18, "build a vegetable plot", 1, "f15", "farming"},
    {19, "build a small park", 1, "d7", "decorations"},
    {20, "build a supermarket", 1, "c14", "commercial"},
    {21, "build a paper mill", 1, "i24", "industrial"},
    {22, "build a car park", 1, "g33", "transport"},
    {23, "build a bus station", 1, "m1", "transport"},
    {24, "build a train station", 1, "m2", "transport"},
    {25, "lay <> railway tracks", 10, "", "transport"},
    {26, "build a small tower", 1, "r12", "residential"},
    {27, "build a library", 1, "g12", "community"},
    {28, "build a coal power station", 1, "u6", "utilities"},
    {29, "build a farmhouse", 1, "f48", "farming"},
    {30, "build a town hall", 1, "g73", "community"},
};

// A step has no id besides its position, so inserting or removing a text renumbers the steps
// behind it.
const std::vector<std::string> tutorialSteps = {
    "welcome to your new city! i am your city advisor and i will help you get started.",
    "drag the map to move around your city. pinch or use the mouse wheel to zoom.",
    "tap the build button to open the list of buildings.",
    "houses bring residents to your city. place a small house next to a road.",
    "residents need jobs. shops and industry give them work.",
    "every building needs power, water and trash collection. keep an eye on the bars at the top.",
    "buildings pay you money over time. tap a building when its coin shows to collect it.",
    "complete goals to earn money, gold and experience. new buildings unlock as you level up.",
    "your city needs a name. tap here to rename your city.",
};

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
// The weight is back at 1.0 on the innermost of the four rings, so away from the corners the full
// effect reaches one tile beyond the building.
constexpr double edge4[4] = {0.4, 0.6, 0.8, 1.0};

// Makes a square with the building's size * size tiles in the middle and four rings of fall-off on
// each side, hence the 8. For size 1 the grid is 9 x 9 with the tile at (4, 4). There (0, 0)
// weighs 0, (0, 4) weighs 0.4, (2, 3) weighs 0.7 and (3, 4) already 1.
Grid makeRadiation(int size) {
    const int n = size + 8;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The distance to the nearer edge folds the four quadrants onto one, so a single
            // corner table serves them all and the grid comes out symmetrical.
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

// The same method with tables of three, kept apart because the fall-off differs as well as the
// width. The tile sits at (3, 3) with weight 1; its diagonal neighbour (2, 2) weighs 0.9, its
// direct neighbour (2, 3) weighs 1, and the middle of an edge, (0, 3), weighs 0.4.
Grid makeRadiation0() {
    // 7 x 7 around a single tile: a three-tile fall-off.
    constexpr double c3[3][3] = {{0, 0.1, 0.3}, {0.1, 0.4, 0.6}, {0.3, 0.6, 0.9}};
    constexpr double e3[3] = {0.4, 0.7, 1.0};
    Grid g(7, std::vector<double>(7, 1.0));
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            // The 6 is the last index of the 7 x 7 grid; it, the grid size and the 3 in the tests
            // below have to change together.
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
    // A radius of h is just enough, because the ring at distance h is the first one whose height
    // comes to 0.
    const int r = h;
    const int n = 2 * r + 1;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The larger of the two offsets makes the rings square, so a diagonal neighbour counts
            // as one step away, like a direct one.
            const int d = std::max(std::abs(i - r), std::abs(j - r));
            const double v = h - d;
            // Within this radius v is 0 on the outermost ring and positive inside it. For h = 2
            // the middle row reads 0.5, 1, 2, 1, 0.5.
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v > 0 ? v : 0.5;
        }
    return g;
}

// Lower brush to height h: a flat 3 x 3 basin at h around the tile, and each ring beyond it may
// stay one higher. The basin is what makes a flat tile go down at all: a single tile sunk below
// all eight neighbours is a pit, and a pit is lifted back to their height.
Grid makeDown(int h) {
    // The radius is chosen so that the outermost ring works out at h + r - 1, which is
    // maxLandHeight: beyond it the brush would allow any height and need not reach. With h one
    // below the maximum, r is 2 and the grid 5 x 5, the inner 3 x 3 at h and the rim at the
    // maximum.
    const int r = maxLandHeight - h + 1;
    const int n = 2 * r + 1;
    Grid g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int d = std::max(std::abs(i - r), std::abs(j - r));
            // Rings 0 and 1 both give max(0, d - 1) = 0, which forms the flat basin; from ring 2
            // on the limit rises by one per ring.
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                std::min(maxLandHeight, h + std::max(0, d - 1));
        }
    return g;
}
}  // namespace

// The spread grids are shared and read-only; radiationFor gives out the addresses of the six that
// follow this one.
const Grid radiation0 = makeRadiation0();
const Grid radiation1 = makeRadiation(1);
const Grid radiation2 = makeRadiation(2);
const Grid radiation3 = makeRadiation(3);
const Grid radiation4 = makeRadiation(4);
const Grid radiation5 = makeRadiation(5);
const Grid radiation6 = makeRadiation(6);

// Knows the sizes 1 to 6. Size 0 yields null although radiation0 exists, so code that wants the
// single-tile grid has to name it directly. A new size needs its own global and its own case here.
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

// Raising starts at 1 and lowering at 0, since a raise to 0 would have no effect and its brush
// would be a lone 0.5.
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

// Covers the target heights 1 to 5, and the argument is the height to reach, not the amount to
// add. Height 0 and anything above 5 give null, which the caller must check before using the grid.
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

// Takes the height to sink to, from 0 to 5. The grids shrink as that height grows, because fewer
// rings are needed to get back up to maxLandHeight, so a caller must take the size from the grid
// and not assume one.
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

// The values are 30, 37 and 44, so 30 plus none, one or two steps of 7. The map is const, which
// rules out operator[]: readers need find or at, and at throws for a shape name that is not
// listed.
const std::map<std::string, int> tileHeights = {
    {"flat", 30},      {"left", 37},      {"top", 37},      {"right", 37},      {"down", 30},
    {"leftright", 37}, {"topdown", 44},   {"lefttop", 44},  {"topright", 44},   {"rightdown", 37},
    {"downleft", 37},  {"threeleft", 44}, {"threetop", 44}, {"threeright", 44}, {"threedown", 44},
};

}  // namespace gridmere
