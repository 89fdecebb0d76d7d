// The air traffic in the running game: play start brings the overflights out, a runway laid on the
// city gets its plane, and the animation switches take them all away again.
#include "city_scenario.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "support/game/placebuilding.hpp"
#include "vehicles/aeroplanes.hpp"

namespace scenariotest {
namespace {

using namespace gridmere;

class AirScenario : public CityScenario {};

TEST_F(AirScenario, PlayStartFliesTheOverflightsAndANewRunwayGetsItsPlane) {
    useDocuments("air-scenario");
    startAndPlay("air-device", 11);
    ASSERT_EQ(gameStats.detail, 1);
    EXPECT_EQ(aeroplanes.size(), 12u);  // the starter city has no runway
    for (int i = 0; i < 9; ++i) testsupport::placeBuilding(96 + i, 104, i == 8 ? "m23" : "m24", 1);
    rebuildBuildings();
    rebuildTransportation();
    ASSERT_FALSE(validRunways.empty());
    traffic().enableAeroplanes();
    ASSERT_EQ(aeroplanes.size(), 13u);
    EXPECT_EQ(aeroplanes[0]->whichOne, "civil");
    EXPECT_EQ(aeroplanes[0]->baseY, 104);
    engine::runtime().advance(30000);
    traffic().disableAeroplanes();
    EXPECT_TRUE(aeroplanes.empty());
}

}  // namespace
}  // namespace scenariotest
