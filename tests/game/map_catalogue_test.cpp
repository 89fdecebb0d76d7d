// Catalogue look-ups, picture names, code predicates and the build price.
#include "map_fixture.hpp"

using namespace gridmere;
using maptest::MapTest;

TEST_F(MapTest, LookUpsOfKnownUnknownAndEmptyCodes) {
    // ASSERT and not EXPECT, because the next line reads through the pointer.
    ASSERT_NE(getBuilding("c1"), nullptr);
    EXPECT_EQ(getBuilding("c1")->name, "c1");
    EXPECT_EQ(getBuilding(""), nullptr);
    EXPECT_EQ(getBuilding("zz9"), nullptr);
    EXPECT_EQ(getBuilding("padlock"), nullptr);
    const PngInfo mall = getPngInfo("c2");
    EXPECT_EQ(mall.width, 180);
    EXPECT_EQ(mall.height, 150);
    EXPECT_EQ(mall.size, 3);
    const PngInfo none = getPngInfo("zz9");
    // An unknown code still gets a size, that of a single tile of 60 by 30, so a caller of
    // getPngInfo() need not check for null as with getBuilding().
    EXPECT_EQ(none.width, 60);
    EXPECT_EQ(none.height, 30);
    EXPECT_EQ(none.size, 1);
    EXPECT_EQ(getBuildingPNGName("u1"), "u1full");
    // The picture can differ from the code: "s2" shares the one of "s1", and "u1" has a longer
    // name.
    EXPECT_EQ(getBuildingPNGName("s2"), "s1");
    EXPECT_EQ(getBuildingPNGName("c1"), "c1");
    EXPECT_EQ(getPowerType("u1"), "wind power");
    EXPECT_EQ(getPowerType("u8"), "nuclear");
    EXPECT_EQ(getPowerType("c1"), "");
}

TEST_F(MapTest, CodePredicates) {
    // The groups overlap: a tree is also a decoration, and a carpark also counts as transport.
    // "s2" is no service although "s1" is, so the first letter does not decide.
    struct Case {
        const char* code;
        bool tree, landscape, decoration, carpark, transport, service;
    } cases[] = {
        {"t1", true, false, true, false, false, false},    {"l3", false, true, false, false, false, false},
        {"d7", false, false, true, false, false, false},   {"g104", false, false, false, true, true, false},
        {"p3", false, false, false, false, true, false},   {"m94", false, false, false, false, true, false},
        {"c254", false, false, false, false, true, false}, {"s1", false, false, false, false, false, true},
        {"s2", false, false, false, false, false, false},  {"", false, false, false, false, false, false},
        {"zz9", false, false, false, false, false, false}, {"g1", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBuildingATree(c.code), c.tree) << c.code;
        EXPECT_EQ(isBuildingALandscape(c.code), c.landscape) << c.code;
        EXPECT_EQ(isBuildingADecoration(c.code), c.decoration) << c.code;
        EXPECT_EQ(isBuildingACarpark(c.code), c.carpark) << c.code;
        // The interned code gives the same answers without reading its text.
        EXPECT_EQ(isBuildingATree(BuildingCode{c.code}), c.tree) << c.code;
        EXPECT_EQ(isBuildingALandscape(BuildingCode{c.code}), c.landscape) << c.code;
        EXPECT_EQ(isBuildingACarpark(BuildingCode{c.code}), c.carpark) << c.code;
        EXPECT_EQ(isBuildingTransportation(c.code), c.transport) << c.code;
        EXPECT_EQ(isCityService(c.code), c.service) << c.code;
    }
}

TEST_F(MapTest, BuildPriceRisesWithCopiesPlacedAndStored) {
    // For "r1" each copy adds half the base price, wherever it is kept: 2 placed and 1 stored give
    // 1000 + 3 × 500 = 2500.
    struct Case {
        const char* code;
        int placed, stored;
        std::int64_t price;
        bool gold;
    } cases[] = {
        {"r1", 0, 0, 1000, false}, {"r1", 2, 1, 2500, false},
        {"r1", 1, 0, 1500, false}, {"t1", 7, 2, 50, false},  // trees never rise
        {"i48", 1, 0, 12, true},                             // one of the five gold buildings that rise
        {"i48", 3, 1, 20, true},   {"i49", 5, 3, 8, true},   // other gold buildings do not
        {"m96", 2, 0, 30, true},
    };
    for (const auto& c : cases) {
        buildingsPlaced.clear();
        warehouse = Warehouse{};
        // Room for the stored copies, of which a case has three at most.
        warehouse.capacity = 10;
        // With no copies the code is left out of the map altogether, so the price must also work
        // for a missing entry.
        if (c.placed) buildingsPlaced[c.code] = c.placed;
        for (int i = 0; i < c.stored; ++i) warehouse.addBuildingToWarehouse(c.code, 0);
        const BuildPrice p = getBuildPrice(c.code);
        EXPECT_EQ(p.price, c.price) << c.code << " " << c.placed << "+" << c.stored;
        EXPECT_EQ(p.inGold, c.gold) << c.code;
    }
}

TEST(MapCatalogue, AreaOfEffectAndRadius) {
    // The area is that of a circle with radius r + 1, cut to a whole number: for r = 1, π × 4 =
    // 12.57 gives 12, and for r = 5, π × 36 = 113.1 gives 113.
    for (auto [r, area] : {std::pair{0, 3}, {1, 12}, {2, 28}, {5, 113}})
        EXPECT_EQ(getAreaOfEffectByRadius(r), area);
    // The straight distance between two tiles: 3 across and 4 down make 5.
    EXPECT_DOUBLE_EQ(getRadius(1, 1, 4, 5), 5);
}
