#pragma once
// Screenshots of the city: the small dialog of the more menu (with or without a cloud layer) and
// the picture itself, taken with the HUD and floating texts hidden and, in release runs, a
// watermark with the level, the city's name and the game's title. The picture goes to the folder
// standing for the photo library.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

void showScreenshotDialog();
// The dialog on screen, or none (tests).
engine::GroupPtr screenshotDialog();

// Takes the picture now; the developer panels of a debug run are hidden while it is taken.
void takeScreenshot(bool withClouds, const std::vector<engine::DisplayPtr>& developerPanels = {});

// The title card of a picture of the city, over the whole screen: the city's name at the top
// centre and the game's title at the lower right, with the level at the top left when asked.
engine::GroupPtr addScreenshotWatermark(bool withLevel);
// Captures the screen as it is now into the folder standing for the photo library; the picture
// saved, if one was.
const std::optional<std::filesystem::path>& saveScreenToPhotoLibrary();

// Hides or shows again the pictures of the locked-land markers away from the map's edge (tiles 5
// to 195 both ways); those nearer the edge stay in the picture.
void setPadlockPicturesVisible(bool visible);

// Draws the screen as it is now into a PNG file; false when the renderer has no pixels.
bool renderScreenToPng(const std::filesystem::path& png);
// The capture a screenshot takes: renderScreenToPng, unless a test replaced it to look at the
// screen at the moment of the capture.
using ScreenCapture = std::function<bool(const std::filesystem::path& png)>;
extern ScreenCapture& captureForScreenshot;
// The picture the last screenshot saved, if it saved one.
const std::optional<std::filesystem::path>& lastScreenshot();

}  // namespace gridmere
