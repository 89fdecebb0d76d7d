// The warehouse: places counted by kind, usage, taking out, and the two saved forms.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/warehouse.hpp"

using nlohmann::json;
using namespace gridmere;

TEST(Warehouse, PlacesAreCountedByKind) {
    Warehouse w;
    EXPECT_EQ(w.capacity, 1);
    auto first = w.canAddToWarehouse("r1");
    EXPECT_TRUE(first.canAdd);
    EXPECT_TRUE(first.newKind);
    w.addBuildingToWarehouse("r1", 2);
    EXPECT_EQ(w.getUsage().percent, 100);
    EXPECT_EQ(w.getUsage().free, 0);

    // A second building of a stored kind needs no free place and leaves the usage as it was.
    auto again = w.canAddToWarehouse("r1");
    EXPECT_TRUE(again.canAdd);
    EXPECT_FALSE(again.newKind);
    w.addBuildingToWarehouse("r1", 5);
    EXPECT_EQ(w.getUsage().percent, 100);
    EXPECT_EQ(w.getUsage().free, 0);
    auto full = w.canAddToWarehouse("c1");
    EXPECT_FALSE(full.canAdd);
    EXPECT_FALSE(full.newKind);

    EXPECT_EQ(w.getCountOfBuildings(), 2);
    EXPECT_EQ(w.getCountOfBuilding("r1"), 2);
    EXPECT_EQ(w.getCountOfBuilding("c1"), 0);
    ASSERT_EQ(w.items.size(), 1u);
    EXPECT_EQ(w.items[0].values, (std::vector<int>{2, 5}));
}

TEST(Warehouse, UsageAndAnOverfullOlderRecord) {
    Warehouse w;
    w.init(json::array({{{"building", "a"}, {"values", {0}}, {"count", 1}},
                        {{"building", "b"}, {"values", {0}}, {"count", 1}},
                        {{"building", "c"}, {"values", {0}}, {"count", 1}}}),
           4);
    EXPECT_EQ(w.getUsage().percent, 75);
    EXPECT_EQ(w.getUsage().free, 1);

    w.capacity = 2;  // more kinds than places
    EXPECT_EQ(w.getUsage().percent, 150);
    EXPECT_EQ(w.getUsage().free, -1);
    EXPECT_FALSE(w.canAddToWarehouse("d").canAdd);
    EXPECT_TRUE(w.canAddToWarehouse("b").canAdd);
}

TEST(Warehouse, TakingOut) {
    Warehouse w;
    w.capacity = 5;
    w.addBuildingToWarehouse("r1", 1);
    w.addBuildingToWarehouse("r1", 2);
    w.addBuildingToWarehouse("r1", 3);
    w.addBuildingToWarehouse("c1", 0);

    EXPECT_TRUE(w.removeBuildingFromWarehouse("r1", 2));
    EXPECT_EQ(w.items[0].values, (std::vector<int>{1, 3}));
    EXPECT_EQ(w.items[0].count, 2);

    // A position beyond the levels lowers the count but removes no level.
    EXPECT_TRUE(w.removeBuildingFromWarehouse("r1", 9));
    EXPECT_EQ(w.items[0].values, (std::vector<int>{1, 3}));
    EXPECT_EQ(w.items[0].count, 1);

    // Reaching 0 drops the kind; later kinds move up.
    EXPECT_TRUE(w.removeBuildingFromWarehouse("r1"));
    ASSERT_EQ(w.items.size(), 1u);
    EXPECT_EQ(w.items[0].building, "c1");

    EXPECT_FALSE(w.removeBuildingFromWarehouse("zz"));
    EXPECT_EQ(w.getCountOfBuildings(), 1);

    EXPECT_TRUE(w.reset());
    EXPECT_TRUE(w.items.empty());
    EXPECT_EQ(w.capacity, 1);
}

TEST(Warehouse, ReadsBothSavedForms) {
    Warehouse w;
    // Older form: one entry per building, merged by code.
    w.init(json::array({{{"building", "r1"}, {"upgrade", 0}},
                        {{"building", "c1"}, {"upgrade", 1}},
                        {{"building", "r1"}, {"upgrade", 3}}}),
           3);
    ASSERT_EQ(w.items.size(), 2u);
    EXPECT_EQ(w.items[0].building, "r1");
    EXPECT_EQ(w.items[0].values, (std::vector<int>{0, 3}));
    EXPECT_EQ(w.items[0].count, 2);
    EXPECT_EQ(w.capacity, 3);

    // Current form: taken over as saved, without merging; unreadable entries are skipped.
    const json current = json::array({{{"building", "r1"}, {"values", {1}}, {"count", 1}},
                                      {{"building", "r1"}, {"values", {4, 4}}, {"count", 2}},
                                      "junk",
                                      {{"values", {1}}}});
    w.init(current, 2);
    ASSERT_EQ(w.items.size(), 2u);
    EXPECT_EQ(w.getCountOfBuilding("r1"), 3);
    EXPECT_EQ(w.toJson(), json::array({{{"building", "r1"}, {"values", {1}}, {"count", 1}},
                                       {{"building", "r1"}, {"values", {4, 4}}, {"count", 2}}}));
}
