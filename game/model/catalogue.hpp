#pragma once
// The building catalogue: every building of the game is a BuildingSpec read from
// "data/buildings.json" at start-up and normalised once. building_Specs holds the records in file
// order; building_Dimensions maps a building code to its picture size, size in tiles and 1-based
// position in building_Specs. Both live for the whole run; records are shared, never copied.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/catalogue_codes.hpp"

namespace gridmere {

struct BuildingSpec {
    std::string name;         // the building code, e.g. "r1"; its first letter classifies it
    std::string displayName;  // English name, lower-cased; a translation key
    std::string type;         // "residential", "commercial", "industrial", "farming", "community",
                              // "utilities", "decorations", "transport", "military", "space", "arcology"
    double width = 0;         // picture width in pixels (60 x size in tiles)
    double height = 0;        // picture height in pixels

    double price = 0;   // money price; 0 when the building has a gold price
    double gold = 0;    // gold price
    double unlock = 0;  // level at which it becomes available
    double xp = 0;      // experience for placing it

    double residential = 0;
    double jobs = 0;
    double power = 0, water = 0, food = 0, trash = 0;  // supply (> 0) or demand (< 0)
    bool needsPower = false, needsWater = false, needsTrash = false;
    double pollution = 0;
    double happiness = 0;

    double yield = 0;                   // money per collection
    double yieldGold = 0;               // gold per collection (a file yield of exactly 1 means one gold)
    std::optional<double> timeToYield;  // seconds between collections; absent when the file has none
                                        // and the building yields no money

    double radius = 0;        // reach of a city service in tiles
    std::string cityService;  // "police", "fire", "health", "education", "emergency" or ""
    std::string employment;   // arcologies: "commercial" or ""

    bool needsRoad = false;
    bool needsRailway = false;
    bool nextToWater = false;
    bool onWater = false;
    bool onShore = false;
    bool onRoad = false;
    bool canPlaceOnRoadRail = false;
    bool hasSubway = false;
    bool isSpecial = false;
    bool isSeasonal = false;
    bool display = true;  // listed in the catalogue at all
    bool isNew = false;   // "new" in the file

    std::string search;   // catalogue sub-category, or ""
    std::string emitter;  // particle effect name, or ""
    double emitterX = 0, emitterY = 0;
    std::string tile;              // ground texture under the picture, or ""
    std::optional<int> roadPiece;  // road sheet frame drawn under the picture
    std::string url;
    std::string baseBuilding;  // code whose picture, mask and outline this one uses, or ""
    std::string useMask;       // code whose mask and outline this one uses, or ""
};

struct BuildingDimension {
    double width = 0;
    double height = 0;
    double size = 1;  // width / tileW, not rounded
    int index = 0;    // 1-based position in building_Specs
};

extern std::vector<BuildingSpec>& building_Specs;
extern std::unordered_map<std::string, BuildingDimension>& building_Dimensions;

struct CatalogueLoadResult {
    bool ok = false;
    std::string error;                 // why nothing could be loaded (when !ok)
    std::vector<std::string> skipped;  // codes (or positions) of records that were left out
};

// Replaces the catalogue with the records of a JSON array text, normalised. On a text that is not
// a JSON array the catalogue is left empty and the result says why. A record without a usable
// name, displayName, type, width or height is left out with one console line naming it.
CatalogueLoadResult loadBuildingCatalogueText(std::string_view jsonText);

// Reads the catalogue from a file of the resource directory ("data/buildings.json" at start-up).
CatalogueLoadResult loadBuildingCatalogue(std::string_view resourceName = "data/buildings.json");

// The data-integrity test: when the money price of the reference record differs from the expected
// price (or the record is missing), every record's price and gold become the replacement values.
// Silent. Returns whether the catalogue passed.
bool runCatalogueIntegrityTest(std::string_view referenceCode, double expectedPrice, double replacementPrice,
                               double replacementGold);
// The same with the values of this build.
bool runCatalogueIntegrityTest();

// The record of a building code by its id, the same as getBuilding of its text (nullptr when the
// catalogue has none).
const BuildingSpec* specOf(BuildingCode code);

// Empties both globals (tests). The codes keep their ids.
void clearBuildingCatalogue();

}  // namespace gridmere
