#pragma once
// The small aircraft of an airfield stand ("m81", "m82"): it rolls off the stand, takes off, flies
// a circuit of short legs turning one heading at a time, a long leg back past the field and more
// short legs, lands on the line it took off on, rolls back onto its stand, rests and goes again.
// It shares the list `aeroplanes` with the planes and pays nothing.
#include <memory>
#include <string>

#include "vehicles/aeroplanes.hpp"

namespace gridmere {

class Aircraft final : public AeroplaneEntry {
  public:
    // On its stand, fading in.
    static std::shared_ptr<Aircraft> make(int gx, int gy, double delayMs, const std::string& code);
    // Onto the stand; the next circuit follows timeToSpawn ms later.
    void init();
    // Builds and flies one circuit.
    void doMove();
    // Fades aircraft and shadow out in 150 ms.
    void hide();
    // The stand was moved to the anchor (gx, gy).
    void setLandingTile(int gx, int gy);
    void destroy() override;

    // The circuit from the start point, in grid points (leg.dx, leg.dy the leg's end): turn legs
    // of d tiles, turning to the next lower heading for sense 1 and the next higher for 2, with
    // time per tile t. The last leg ends on the start point.
    static std::vector<FlightLeg> circuit(double startX, double startY, const std::string& orientation, int d,
                                          int sense, double t);

    std::string building;
    std::string orientation;  // "x" (stand not mirrored) or "y"
    double airportX = 0, airportY = 0;
    double offsetY = 0;
    double timeToSpawn = 0;
    double minZ = 0;
    bool takingOff = false;

  private:
    Aircraft() = default;
    engine::Sprite* body() const { return static_cast<engine::Sprite*>(graphic.get()); }
    void standGeometry();
    void nextLeg();
    void depthSort() override;
};

void addAircraft(int gx, int gy, double delayMs, const std::string& code);

}  // namespace gridmere
