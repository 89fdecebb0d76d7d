#pragma once
// What every aircraft of the city's sky shares: a body and its black ground shadow, moved one
// straight leg at a time on the pausable position tweens (each leg chained from the last one's
// end), the pending delay or rest timer, and a frame handler that keeps it depth-sorted among the
// buildings while it is low. Every callback first checks that the vehicle still has its body, so a
// vehicle destroyed in the meantime does nothing further.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/sheet.hpp"
#include "engine/timer.hpp"

namespace gridmere {

// One leg of a flight: the heading shown, the move (a world vector, or for the small aircraft a
// grid target), its time and easing, and the small aircraft's lift and action.
struct FlightLeg {
    int heading = 1;
    double dx = 0, dy = 0;
    double time = 0;
    engine::easing::Function easing = nullptr;
    double lift = 0;
    std::string action;
};

class AirVehicle : public std::enable_shared_from_this<AirVehicle> {
  public:
    virtual ~AirVehicle();
    AirVehicle() = default;
    AirVehicle(const AirVehicle&) = delete;
    AirVehicle& operator=(const AirVehicle&) = delete;

    // Stops and removes everything of the vehicle; again on a destroyed one does nothing.
    virtual void destroy() = 0;
    bool exists() const { return graphic != nullptr; }

    engine::DisplayPtr graphic;  // the body: a group (planes, helicopters) or the sprite itself
    std::shared_ptr<engine::Sprite> graphicShadow;
    std::vector<FlightLeg> queue;
    int queueIndex = 0;
    double drawX = 0, drawY = 0;  // the running position
    engine::TimerId timerID = 0;

  protected:
    // One timer at a time: fn runs ms from now while the vehicle exists.
    void after(double ms, std::function<void()> fn);
    void cancelTimer();
    // A pausable move of one of the vehicle's objects; `done` runs only while the vehicle exists.
    void glide(const engine::DisplayPtr& object, double x, double y, double ms,
               engine::easing::Function easing = nullptr, std::function<void()> done = {});
    // An ordinary tween of the object's properties, tagged with the vehicle.
    void tween(const engine::DisplayPtr& object, std::vector<std::pair<std::string, double>> values,
               double ms, engine::easing::Function easing = engine::easing::linear, double delay = 0,
               std::function<void()> done = {});
    // Drops the pending pausable moves and tweens of body and shadow.
    void cancelMotion();
    // The depth-sort frame handler on and off.
    void startSorting();
    void stopSorting();
    bool sorting() const { return frameListener_ != 0; }
    virtual void depthSort() {}
    // True when the shadow moved at least dx across or dy up or down since the last sort.
    bool shadowMoved(double dx, double dy) const;
    void rememberSort();
    void setLastSort(double x, double y) { lastSortX_ = x, lastSortY_ = y; }
    // Shadow, then body, to the front of the plane layer (above every building).
    void toFrontOfPlaneLayer();
    // Removes body and shadow (cleared afterwards).
    void removePictures();

  private:
    engine::ListenerId frameListener_ = 0;
    double lastSortX_ = 0, lastSortY_ = 0;
};

// A sprite of `frames` frames of the plane sheet, from the entry named `first` on, one per heading.
std::shared_ptr<engine::Sprite> headingSprite(const std::string& first, int frames = 8);
// Shows frame n (1-based) of the sprite's sequence; out of range is clamped.
void showHeading(engine::Sprite* s, int n);
// The depth key a display object carries into the building layer.
void setDepthKey(engine::DisplayObject* o, double key);
// A whole random number lo .. hi.
int randomWhole(int lo, int hi);

}  // namespace gridmere
