#pragma once
// The city map: the overlay "citymap" showing the whole 200 x 200 city as one picture fitted to the
// screen width, burning buildings marked, and on the own city the population and job totals and a
// camera button that saves the screen with a title card (in release runs) to the photo library.
// A tap on the picture ends it with "cityMap" and the tile under the finger, on which the city
// scene centres the view; the close button ends it with "cityMap" alone, and the view stays on the
// middle of the map, where the fitted picture put it.
//
// The HUD's map button has already stopped the animations and culling and shown a blurred still of
// the view; the screen draws every tile (the full render, over about twenty frames), fits the map
// group to the picture, captures it, and shows the capture in place of the live map.
#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

// The width of the picture: the screen's width (W), and never less than 960 units.
double cityMapPictureWidth(double screenWidth);
// The picture frame's height for a picture `width` wide: the map's diamond, half as high as wide,
// squashed like the map.
double cityMapPictureHeight(double width);
// Where a tile's fire marker stands from the picture's centre (the middle of the map), for a
// picture frame of w x h.
engine::Point cityMapMarkerPosition(int x, int y, double w, double h);

class CityMapScene final : public Scene {
  public:
    void createScene(const SceneEvent& e) override;
    void exitScene(const SceneEvent& e) override;

    // The controls (the frame's touch, the close and camera buttons call these).
    void tapPicture(double contentX, double contentY);
    void close();
    void takeCityScreenshot();

    // What the screen shows (tests look at it).
    double pictureWidth() const { return w_; }
    double pictureHeight() const { return h_; }
    const std::shared_ptr<engine::RectShape>& frame() const { return frame_; }
    const engine::GroupPtr& uiGroup() const { return ui_; }
    const engine::DisplayPtr& cameraButton() const { return camera_; }
    const engine::GroupPtr& picture() const { return picture_; }
    const std::shared_ptr<engine::Image>& capturedImage() const { return image_; }
    const std::vector<engine::GroupPtr>& fireMarkers() const { return markers_; }
    bool isShown() const { return shown_; }

  private:
    void fullRenderDone();
    void showPicture();
    void takeOverLoadingPicture();

    double w_ = 0, h_ = 0;
    engine::GroupPtr ui_, picture_;
    std::shared_ptr<engine::RectShape> frame_;
    engine::DisplayPtr camera_;
    std::shared_ptr<engine::Image> image_;
    std::vector<engine::GroupPtr> markers_;
    engine::ListenerId frameListener_ = 0;
    bool tapped_ = false, shown_ = false, cameraUsed_ = false;
};

}  // namespace gridmere
