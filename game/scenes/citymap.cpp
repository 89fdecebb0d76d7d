/*
 * Shows the city as one still picture over the live map and hands the choice back to the city
 * scene. createScene builds an invisible touch frame and hidden controls, then starts the full
 * render; when that is done fullRenderDone fits the live map group to the screen, and a timer
 * later showPicture captures it, adds fire markers and reveals the controls. A tap or the close
 * button ends the screen through endWith. The active scene's name is the shared flag that tells
 * the delayed callbacks whether the screen is still open. exitScene undoes what was done to the
 * live map.
 */
#include "scenes/citymap.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/capture.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/screenshot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

constexpr const char* sceneName = "cityMap";
constexpr const char* captureName = "citymap.picture";

// endWith and exitScene both blank the name, so a render or timer callback that arrives after
// closing finds false here and stops.
bool stillShown() {
    return sceneManager.activeScene && *sceneManager.activeScene == sceneName;
}

// Tiles are numbered from 1 in both directions. Only tiles that already hold graphics are touched.
void setAeroplanesVisible(bool visible) {
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y)
            if (const TileGraphics* g = buildings[x][y].graphicsIfAny(); g && g->aeroplaneGraphic)
                g->aeroplaneGraphic->setVisible(visible);
}

// The whole map group drawn alone into a texture, kept under the screen's own name.
engine::TexturePtr captureMap(engine::Group& map) {
    // The texture name is fixed, so a picture left from an earlier opening is released before the
    // name is used again.
    engine::textures().release(captureName);
    const auto png = engine::files::resolve("citymap.png", engine::files::Directory::Temporary);
    // Null means there is no picture to show; showPicture then leaves the live map visible in its
    // place.
    if (!png || !engine::captureObject(map, png->string())) return nullptr;
    engine::TexturePtr tex = engine::textures().loadAs(png->string(), captureName);
    std::error_code ec;
    // The PNG only carries the pixels from the capture to the texture. Passing an error code keeps
    // a failed removal from throwing, so the loaded texture is still returned.
    std::filesystem::remove(*png, ec);
    return tex;
}

// The name is blanked before the hand-back, so that callbacks still pending already count this
// screen as closed.
void endWith(nlohmann::json data) {
    sceneManager.activeScene = "";
    handBack(sceneName, std::move(data));
}

}  // namespace

// A screen 800 wide gets a 960 picture, one 1200 wide keeps 1200.
double cityMapPictureWidth(double screenWidth) {
    return std::max(screenWidth, 960.0);
}

double cityMapPictureHeight(double width) {
    return width / 2 * yScaleOffset;
}

// One tile step moves the marker by w/400 across and h/400 down. For w = 960 that is 2.4 units:
// tile (100, 100) lands on 0, 0 and tile (200, 1) at x = 199 * 2.4 = 477.6, the right corner. The
// 200 is the map's side in tiles and must agree with maxTilesX and maxTilesY.
engine::Point cityMapMarkerPosition(int x, int y, double w, double h) {
    return {(x - y) * w / 200 / 2, (x + y) * h / 200 / 2 - h / 2};
}

void CityMapScene::exitScene(const SceneEvent&) {
    // showPicture may have made the live map transparent; the city scene needs it visible again.
    if (masterDisplayGroup) masterDisplayGroup->setAlpha(1);
    sceneManager.activeScene = "";
    // The image lets go of the texture before the texture is released by name.
    image_.reset();
    engine::textures().release(captureName);
}

void CityMapScene::createScene(const SceneEvent&) {
    // Set before the render starts, because its callback tests this name.
    sceneManager.activeScene = sceneName;
    crumb("Loading full city view");
    w_ = cityMapPictureWidth(W);
    h_ = cityMapPictureHeight(w_);

    // The picture frame takes the taps; it is drawn by the picture under it.
    frame_ = engine::display::newRect(view.get(), originX + centreX, originY + centreY, w_, h_);
    // Alpha 0 hides the frame, so it is marked hit-testable explicitly to go on receiving touches.
    frame_->setAlpha(0);
    frame_->setHitTestable(true);
    frame_->setName("cityMapFrame");
    // Each phase is reported as handled, so a touch on the picture goes no further, but only its
    // end picks a tile.
    frameListener_ = frame_->addTouchListener([this](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) tapPicture(e.x, e.y);
        return true;
    });

    ui_ = engine::display::newGroup(view.get());
    // The controls stay hidden until showPicture has put the picture in place.
    ui_->setAlpha(0);
    const engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                               static_cast<float>(textColour.b), 1};
    addText(ui_.get(), headingTextX, headingTextY, language.translate("city map"), 24, accent, 800, "left");
    if (auto closeIcon = uiImage(ui_.get(), "close", 50, 50)) {
        closeIcon->setPosition(closeButtonX, closeButtonY);
        closeIcon->setName("close");
        onEnded(closeIcon, [this] { close(); });
    }
    // In another player's city camera_ stays null, which takeCityScreenshot also checks.
    if (gameStats.myMap) {
        camera_ = uiImage(ui_.get(), "camera", 40, 40);
        if (camera_) {
            camera_->setPosition(closeButtonX, closeButtonY + 50);
            camera_->setName("camera");
            onEnded(camera_, [this] { takeCityScreenshot(); });
        }
        const double x = headingTextX, y = headingTextY + 40;
        addText(ui_.get(), x, y, language.translate("residential") + " " + comma_value(gameStats.residential),
                17, {1, 1, 1, 1}, 400, "left");
        addText(
            ui_.get(), x, y + 24,
            language.translate("employment") + " " + comma_value(gameStats.commercial + gameStats.industrial),
            17, {1, 1, 1, 1}, 400, "left");
    }

    // The render outlives this call, so it gets a weak pointer: a scene destroyed meanwhile is
    // skipped instead of being kept alive by the callback.
    std::weak_ptr<Scene> weak = shared_from_this();
    fullRender([weak] {
        if (auto self = std::static_pointer_cast<CityMapScene>(weak.lock())) self->fullRenderDone();
    });
}

void CityMapScene::fullRenderDone() {
    // Closed before the map was drawn: nothing is fitted, captured or shown.
    if (!stillShown() || !masterDisplayGroup) return;
    engine::Group& map = *masterDisplayGroup;
    // The map group is 12000 units wide (200 tiles of 60): fitted to the picture's width, with the
    // middle of the map at the centre of the screen.
    const double s = w_ / (tileW * maxTilesX);
    map.setPosition(originX + centreX, originY + centreY);
    map.setScale(s, s * yScaleOffset);
    map.setAlpha(1);
    std::weak_ptr<Scene> weak = shared_from_this();
    // The capture waits for a timer after the fit. The screen can close in between, hence the
    // second test.
    after(1, [weak] {
        auto self = std::static_pointer_cast<CityMapScene>(weak.lock());
        if (self && stillShown()) self->showPicture();
        crumb("Loaded full city view");
    });
}

void CityMapScene::showPicture() {
    engine::Group& map = *masterDisplayGroup;
    // Under the frame and the buttons.
    picture_ = std::make_shared<engine::Group>();
    // Inserting at the frame's own index pushes the frame and everything after it above the
    // picture. The lower bound keeps a negative index from turning into a huge unsigned one.
    view->insert(static_cast<std::size_t>(std::max(0L, view->indexOf(frame_.get()))), picture_);
    picture_->setPosition(originX + centreX, originY + centreY);
    picture_->setName("cityMapPicture");

    // Aircraft standing on the map stay out of the picture.
    setAeroplanesVisible(false);
    // Measured with the aircraft hidden, the same state the capture sees, so that size and pixels
    // agree.
    const engine::Bounds b = map.contentBounds();
    if (engine::TexturePtr tex = captureMap(map)) {
        image_ = engine::display::newImage(picture_.get(), tex);
        // The capture covers what the map group draws (tall buildings reach above the diamond):
        // it is laid exactly where the map group drew it.
        image_->setSize(b.width(), b.height());
        // The bounds are in screen coordinates and the image sits inside picture_, so the group's
        // position is subtracted: bounds from y -20 to 500 have their middle at 240, and with the
        // group at 250 the image goes to -10.
        image_->setPosition((b.xMin + b.xMax) / 2 - picture_->x(), (b.yMin + b.yMax) / 2 - picture_->y());
    }
    // Runs whether or not the capture worked, since the aircraft belong to the live map.
    setAeroplanesVisible(true);

    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            if (!buildings[x][y].isOnFire) continue;
            auto marker = engine::display::newGroup(picture_.get());
            const engine::Point p = cityMapMarkerPosition(x, y, w_, h_);
            marker->setPosition(p.x, p.y);
            marker->setName("fireMarker");
            for (const char* file : {"effects/firesmoke.json", "effects/fire.json"}) {
                EmitterPtr e = particleEffects().newEmitter(file, marker.get());
                if (!e) continue;
                e->setParticleSizes(5, 15);
                if (e->emitter) {
                    e->emitter->params().startSizeVariance = 2;
                    e->emitter->params().finishSizeVariance = 5;
                }
            }
            marker->setScale(0.25, 0.25);
            markers_.push_back(marker);
        }

    // With a picture the live map goes transparent behind a grey backdrop; without one (a run
    // with no pixels) the fitted live map stays as the picture.
    if (image_) {
        map.setAlpha(0);
        // Created without a parent so that it can go in at index 0, beneath everything else in the
        // view.
        auto backdrop = engine::display::newRect(nullptr, originX + centreX, originY + centreY, W, H);
        backdrop->setFillColor(0.2f, 0.2f, 0.2f, 1);
        view->insert(0, backdrop);
    }
    ui_->setAlpha(1);
    takeOverLoadingPicture();
    shown_ = true;
}

void CityMapScene::takeOverLoadingPicture() {
    if (!screenCaptureDisplayGroup) return;
    // The blurred still and its loading band leave the city scene's capture layer for this screen,
    // where they fade out over the picture.
    auto loading = engine::display::newGroup(view.get());
    loading->setName("cityMapLoading");
    // The layer's origin is carried over through screen coordinates, so the still does not jump
    // when it changes parent.
    const engine::Point origin = screenCaptureDisplayGroup->localToContent(0, 0);
    const engine::Point at = view->contentToLocal(origin.x, origin.y);
    loading->setPosition(at.x, at.y);
    // A copy of the list, because inserting a child elsewhere changes the layer's own children
    // during the loop.
    const std::vector<engine::DisplayPtr> still = screenCaptureDisplayGroup->children();
    for (const engine::DisplayPtr& c : still) loading->insert(c);
    screenCaptureDisplayGroup->removeAll();
    // The view may go before the fade ends; the weak pointer then leaves nothing to remove.
    std::weak_ptr<engine::Group> weak = loading;
    tweenTo(loading, {{"alpha", 0}}, 500, engine::easing::linear, 250, [weak] {
        if (auto l = weak.lock()) l->removeSelf();
    });
}

void CityMapScene::tapPicture(double contentX, double contentY) {
    // Shared with close(): whichever comes first ends the screen, and the hand-back happens once.
    if (tapped_) return;
    tapped_ = true;
    if (frame_ && frameListener_) frame_->removeTouchListener(frameListener_);
    frameListener_ = 0;
    const GridPos t = screenXYToGrid(contentX, contentY);
    // The frame is a rectangle around a diamond, so its corners lie off the map: a tap at (-40,
    // 120) becomes tile (1, 120).
    const int x = std::clamp(t.x, 1, maxTilesX), y = std::clamp(t.y, 1, maxTilesY);
    endWith(nlohmann::json{{"x", x}, {"y", y}});
}

void CityMapScene::close() {
    if (tapped_) return;
    tapped_ = true;
    endWith(nlohmann::json());
}

void CityMapScene::takeCityScreenshot() {
    // One photo per opening: cameraUsed_ is not reset, and the camera button fades out afterwards.
    if (!gameStats.myMap || !camera_ || cameraUsed_) return;
    cameraUsed_ = true;
    // The controls are hidden and the title card added just for the save, then both are undone, so
    // the photo shows the card but no buttons.
    ui_->setAlpha(0);
    const engine::GroupPtr card = _debug ? nullptr : addScreenshotWatermark(false);
    saveScreenToPhotoLibrary();
    if (card) card->removeSelf();
    ui_->setAlpha(1);
    tweenTo(camera_, {{"alpha", 0}}, 500);
}

}  // namespace gridmere
