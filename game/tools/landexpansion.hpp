#pragma once
// Buying land: a locked block of 5 x 5 tiles of the own city is offered for in-game money; the
// price rises by 9 % of the base price with every block already bought.
#include <cstdint>

#include "engine/display.hpp"

namespace gridmere {

// The tiles of block (areaX, areaY), each 1 .. 40; (x2, y2) carries the padlock while it is locked.
struct LandBlock {
    int areaX = 0, areaY = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
LandBlock landBlock(int areaX, int areaY);

// The tiles of the block whose offer the floating pop-up `uiOverlay` shows: they get their locked
// shading back when the offer goes.
struct LandOfferBlock : engine::Component {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The price of the next block: 50,000 plus 4,500 for every block bought.
std::int64_t expansionPrice();

// Lights and outlines the block and shows the offer with its price, a yes and a no (nothing during
// the first-run tutorial).
void addExpandOverlay(int areaX, int areaY);

// The offer's yes: with money at least the price, pays, opens the block, removes its padlock and
// saves at once; short of money it tells the player and keeps the offer. True when bought.
bool buyLandBlock(int areaX, int areaY);
// The offer's no: the padlock back, the offer down.
void declineLandBlock(int areaX, int areaY);

}  // namespace gridmere
