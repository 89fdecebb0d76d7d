#pragma once
// The inspector's two small read-only pop-ups: the breakdown of a building's residents or jobs by
// cause (ecology and the police, fire, health and education services) and its run-time figures
// (happiness, power, water, pollution, trash, food). Each sits in the inspector's pop-up layer over
// its own screen lock and fades out on any touch; several may be open, each over the last.
#include <array>
#include <string>

#include "engine/display.hpp"
#include "scenes/inspector/inspectorhost.hpp"

namespace gridmere {

// The breakdown for category "residents" or "employment", placed by the touched "info" icon.
void showBreakdownPopup(InspectorHost& host, engine::DisplayObject& icon, const std::string& category);
// The figures pop-up, placed by the touched "stats" icon.
void showFiguresPopup(InspectorHost& host, engine::DisplayObject& icon);

// ------------------------------------------------------------------ what they show
struct BreakdownRow {
    std::string name;                   // "ecology", "police", "fire", "health", "education"
    long long residents = 0, jobs = 0;  // shares
    long long percent = 0;              // of the category's base
    std::string message;                // untranslated parts already filled in; up to three lines
};

// The five rows for the building on (x, y), percentages taken for `category`.
std::array<BreakdownRow, 5> breakdownRows(int x, int y, const std::string& category);

struct MapTile;

struct FigureValue {
    std::string name;  // "happiness", "power", "water", "pollution", "trash", "food"
    bool greyed = false;
    std::string text;  // "0" when greyed; else signed ("+ 5", "- 3") or "" for 0
};
std::array<FigureValue, 6> figureValues(const MapTile& tile);

}  // namespace gridmere
