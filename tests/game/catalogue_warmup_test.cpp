// The catalogue's picture warm-up: nothing is read before the delay, the tab the catalogue opens
// on comes first, every picture is in the texture buffer at the end and the warm-up then stops;
// leaving the city stops it too.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue_fixture.hpp"
#include "scenes/catalogue/warmup.hpp"
#include "scenes/level/level.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/texturebuffer.hpp"

using namespace gridmere;
using cataloguetest::CatalogueTest;

namespace {

std::vector<std::string> buffered() {
    std::vector<std::string> out;
    for (const auto& e : textureBuffer.entries()) out.push_back(e.building);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(CatalogueTest, WarmupReadsTheOpeningTabFirstThenEveryPictureAndStops) {
    initTextureCaches();
    gameStats.buildingMenu->lastMenu = 2;  // commercial: c1 alone
    startCataloguePictureWarmup();
    EXPECT_TRUE(cataloguePictureWarmupRunning());
    engine::runtime().advance(pictureWarmupDelayMs - 100);
    EXPECT_TRUE(buffered().empty());

    engine::runtime().advance(200);  // the first frame after the delay
    const std::vector<std::string> first = buffered();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "c1");

    for (int frame = 0; frame < 200 && cataloguePictureWarmupRunning(); ++frame)
        engine::runtime().advance(33);
    EXPECT_FALSE(cataloguePictureWarmupRunning());
    EXPECT_EQ(cataloguePicturesToWarm(), 0u);
    const std::vector<std::string> all = buffered();
    for (const char* code : {"r1", "r2", "c1", "u1", "m1", "d1", "d2"}) EXPECT_TRUE(has(all, code)) << code;
    destroyTextureCaches();
}

TEST_F(CatalogueTest, LeavingTheCityStopsTheWarmup) {
    initTextureCaches();
    startCataloguePictureWarmup();
    resetLevelRun();
    EXPECT_FALSE(cataloguePictureWarmupRunning());
    engine::runtime().advance(pictureWarmupDelayMs + 1000);
    EXPECT_TRUE(buffered().empty());
    destroyTextureCaches();
}

}  // namespace
