#include "scenes/screenshot.hpp"

#include <memory>
#include <system_error>

#include "engine/device.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/cloudlayer.hpp"
#include "scenes/dailybonus.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/backkey.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {
// The dialog on screen and the picture the last screenshot saved.
struct Screenshots {
    engine::GroupPtr dialog;
    std::optional<std::filesystem::path> lastPicture;
};
Screenshots& shots() {
    return gamePart<Screenshots>();
}

// A dark box of `w` x `h` with a white text, at (x, y) of the watermark.
void watermarkBox(engine::Group* g, double x, double y, double w, double h, const std::string& text,
                  double textWidth) {
    auto box = engine::display::newRoundedRect(g, x, y, w, h, 10);
    box->setFillColor(0, 0, 0, 0.3f);
    auto t = engine::display::newText(g, text, x, y, textFont, 18, textWidth, engine::TextAlign::Center);
    t->setAnchor(0.5, 0.5);
}

}  // namespace

engine::GroupPtr addScreenshotWatermark(bool withLevel) {
    auto g = engine::display::newGroup(&engine::runtime().stage());
    g->setName("watermark");
    if (withLevel)
        watermarkBox(g.get(), originX + 40, originY + 28, 60, 36, std::to_string(gameStats.level), 60);
    watermarkBox(g.get(), originX + centreX, originY + 28, 500, 36, gameStats.cityName, 400);
    const double bx = originX + W - 130, by = originY + H - 52;
    auto box = engine::display::newRoundedRect(g.get(), bx, by, 240, 84, 10);
    box->setFillColor(0, 0, 0, 0.3f);
    auto first = engine::display::newText(g.get(), "GRIDMERE", bx, by - 16, monserratLight, 28, 0,
                                          engine::TextAlign::Center);
    first->setAnchor(0.5, 0.5);
    first->setScale(1.45, 0.7);
    const bool padded = isAndroid || isSim;
    auto second = engine::display::newText(g.get(), padded ? " II " : "II", bx, by + 16, monserratBlack, 30,
                                           0, engine::TextAlign::Center);
    second->setAnchor(0.5, 0.5);
    second->setScale(1.8, 1);
    return g;
}

namespace {

void toggleLabel(engine::Group* g, const std::shared_ptr<bool>& withClouds) {
    auto picture = std::make_shared<engine::DisplayPtr>(uiImage(g, "off", 40, 30));
    const double px = -150, py = -10;
    if (*picture) (*picture)->setPosition(px, py);
    auto label = engine::display::newText(g, language.translate("add a cloud layer"), px + 35, py, textFont,
                                          18, 0, engine::TextAlign::Left);
    label->setAnchor(0, 0.5);
    label->setFillColor(1, 1, 1, 0.7f);
    label->setName("cloudToggle");
    std::weak_ptr<engine::Group> weakGroup = std::static_pointer_cast<engine::Group>(g->shared_from_this());
    auto flip = [withClouds, picture, weakGroup, px, py](engine::TouchEvent& e) {
        if (e.phase != engine::TouchEvent::Phase::Ended) return true;
        auto group = weakGroup.lock();
        if (!group) return true;
        *withClouds = !*withClouds;
        if (*picture) (*picture)->removeSelf();
        *picture = uiImage(group.get(), *withClouds ? "on" : "off", 40, 30);
        if (*picture) {
            (*picture)->setPosition(px, py);
            (*picture)->setName("cloudToggleImage");
        }
        return true;
    };
    label->addTouchListener(flip);
    if (*picture) {
        (*picture)->setName("cloudToggleImage");
        (*picture)->addTouchListener(flip);
    }
}
}  // namespace

bool renderScreenToPng(const std::filesystem::path& png) {
    engine::Runtime& rt = engine::runtime();
    engine::Renderer* renderer = rt.renderer();
    if (!renderer || !renderer->hasPixels()) return false;
    renderer->render(rt.stage());
    return renderer->capture(png.string());
}

engine::GroupPtr screenshotDialog() {
    return shots().dialog;
}

const std::optional<std::filesystem::path>& lastScreenshot() {
    return shots().lastPicture;
}

void showScreenshotDialog() {
    engine::GroupPtr& dialog = shots().dialog;
    if (!popupDisplayGroup || dialog) return;
    sceneManager.canOverlay = false;
    dialog = engine::display::newGroup(popupDisplayGroup.get());
    dialog->setName("screenshotDialog");
    dialog->setPosition(originX + centreX, originY + centreY);
    dialog->setAlpha(0);
    engine::Group* g = dialog.get();
    createScreenLock(g, 0.5);
    addPanel(g, 600, 300, 0, 0, 2);
    if (auto band = addPanel(g, 600, 50, 0, -125, 0)) band->setFillColor(0.2f, 0.2f, 0.2f, 0.5f);
    auto title = engine::display::newText(g, language.translate("take a screenshot?"), 0, -125, textFont, 20,
                                          0, engine::TextAlign::Center);
    title->setAnchor(0.5, 0.5);
    title->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                        static_cast<float>(textColour.b), 1);

    auto withClouds = std::make_shared<bool>(false);
    toggleLabel(g, withClouds);

    auto pressed = std::make_shared<bool>(false);
    auto end = [pressed, withClouds](bool yes) {
        if (*pressed || !shots().dialog) return;
        *pressed = true;
        auto d = shots().dialog;
        tweenTo(d, {{"alpha", 0}}, 200, engine::easing::linear, 0, [d, yes, withClouds] {
            d->removeSelf();
            if (shots().dialog == d) shots().dialog.reset();
            sceneManager.canOverlay = true;
            if (!yes) return;
            cameraServices().takeScreenshot(*withClouds);
            const GridPos centre = screenXYToGrid(originX + centreX, originY + centreY);
            after(250, [centre] { animateText(centre.x, centre.y, language.translate("screenshot saved")); });
        });
    };
    closeOnBackKey(dialog, [end] { end(false); });
    for (const auto& [key, x, yes] : {std::tuple{"YES", 110.0, true}, std::tuple{"NO", -110.0, false}}) {
        ButtonOptions b;
        b.group = g;
        b.x = x;
        b.y = 90;
        b.width = 175;
        b.height = 45;
        b.text = language.translate(key);
        const bool isYes = yes;
        b.onEvent = [end, isYes](const ButtonEvent& e) {
            if (e.phase == "release") end(isYes);
        };
        if (auto button = newButton(b)) button->setName(key);
    }
    tweenTo(dialog, {{"alpha", 1}}, 200, engine::easing::inQuad);
}

void setPadlockPicturesVisible(bool visible) {
    for (int x = 5; x <= 195; ++x)
        for (int y = 5; y <= 195; ++y) {
            MapTile* t = buildings.at(x, y);
            if (!t || t->building != codes::padlock) continue;
            if (TileGraphics* g = t->graphicsIfAny(); g && g->buildingGraphic)
                g->buildingGraphic->setVisible(visible);
        }
}

const std::optional<std::filesystem::path>& saveScreenToPhotoLibrary() {
    // The capture goes through a temporary file that is removed at once.
    std::optional<std::filesystem::path>& lastPicture = shots().lastPicture;
    lastPicture.reset();
    const auto png = engine::files::resolve("screenshot.png", engine::files::Directory::Temporary);
    if (png && captureForScreenshot(*png)) lastPicture = engine::device::savePictureFile(*png);
    if (png) {
        std::error_code ec;
        std::filesystem::remove(*png, ec);
    }
    engine::console::print(lastPicture ? "screenshot saved to " + lastPicture->string()
                                       : "screenshot: no picture");
    return lastPicture;
}

void takeScreenshot(bool withClouds, const std::vector<engine::DisplayPtr>& developerPanels) {
    crumb("Taking a screenshot");
    gameStats.canOnFrame = false;
    // The picture holds the city alone: the HUD, the banners and any pop-up (the screenshot
    // question itself, when the space key comes while it is open) stay out of it.
    for (const auto& layer : {uiDisplayGroup, messageDisplayGroup, popupDisplayGroup})
        if (layer) layer->setAlpha(0);
    for (const auto& panel : developerPanels)
        if (panel) panel->setAlpha(0);
    setPadlockPicturesVisible(false);
    if (withClouds) addCloudLayer(true);
    cityView().preRender();
    const engine::GroupPtr watermark = _debug ? nullptr : addScreenshotWatermark(true);
    saveScreenToPhotoLibrary();

    if (watermark) watermark->removeSelf();
    for (const auto& layer : {uiDisplayGroup, messageDisplayGroup, popupDisplayGroup})
        if (layer) layer->setAlpha(1);
    for (const auto& panel : developerPanels)
        if (panel) panel->setAlpha(1);
    setPadlockPicturesVisible(true);
    addCloudLayer(false);
    gameStats.canOnFrame = true;
    crumb("Taken a screenshot");
}

void CityPopupsModule::showScreenshotDialog() {
    gridmere::showScreenshotDialog();
}

}  // namespace gridmere
