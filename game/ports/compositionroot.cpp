/*
 * Moves and releases the handles that tie owners to ports, and puts the slots back on their
 * defaults. A slot obeys a handle only while owner and generation both match, so a stale handle
 * leaves a later owner alone.
 */
#include "ports/compositionroot.hpp"

namespace gridmere {

PortBinding& PortBinding::operator=(PortBinding&& other) noexcept {
    if (this != &other) {
        // Let go of the held port first; overwriting the fields would leave it bound with no
        // handle to unbind it.
        release();
        unbind_ = std::exchange(other.unbind_, nullptr);
        slot_ = std::exchange(other.slot_, nullptr);
        owner_ = std::exchange(other.owner_, nullptr);
        generation_ = other.generation_;
    }
    return *this;
}

void PortBinding::release() {
    if (unbind_) unbind_(slot_, owner_, generation_);
    // Makes a second release, such as the destructor's after an explicit call, do nothing.
    unbind_ = nullptr;
}

void resetPorts() {
    // The list is kept by hand: a slot added to CompositionRoot needs its line here.
    CompositionRoot& r = compositionRoot();
    r.cityView.reset();
    r.cameraServices.reset();
    r.tileDrawing.reset();
    r.buildingTools.reset();
    r.networkTools.reset();
    r.traffic.reset();
    r.feedback.reset();
    r.particles.reset();
    r.cityInput.reset();
    r.cityHud.reset();
    r.cityPopups.reset();
    r.cityWeather.reset();
    r.cityTutorial.reset();
    r.cityShowing.reset();
    r.simulation.reset();
    r.cityScene.reset();
    r.dialogs.reset();
    r.goals.reset();
    r.advisorWarning.reset();
    r.hudFigures.reset();
    r.levelUp.reset();
    r.goalRewards.reset();
    r.tutorialHints.reset();
    r.cityAdvisor.reset();
    r.tickConditions.reset();
    r.mapOverlays.reset();
    r.mapTools.reset();
    r.miniGameSwitch.reset();
    r.visitingBar.reset();
    r.rewardedAdOffer.reset();
    r.cityScreens.reset();
    r.mapPictures.reset();
}

}  // namespace gridmere
