/*
 * Shows the progress of a full statistics run as a bar that fades in when the run begins, follows
 * the values it is given and fades out at the end; the run gets a new bar object each time it is
 * started.
 */
#include "app/statsloadingbar.hpp"

#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/ui.hpp"

namespace gridmere {

void StatsLoadingBar::begin(int maximum) {
    bar_ = newLoadingBar({0, 0, 0, 0.5f}, {1, 1, 1, 1}, W, 8, 0, maximum);
    engine::runtime().stage().insert(bar_);
    bar_->setX(originX);
    bar_->setY(originY + H - 30);
    bar_->setAlpha(0);
    engine::TweenParams p;
    p.values = {{"alpha", 1}};
    p.time = 500;
    engine::runtime().transitions().to(bar_, std::move(p));
}

void StatsLoadingBar::setValue(int value) {
    value_ = value;
    if (bar_) bar_->setValue(value);
}

void StatsLoadingBar::end() {
    if (!bar_) return;
    // Moving the pointer out empties bar_ at once, so a second end() returns early, while the
    // callback's copy keeps the bar until its fade is over.
    std::shared_ptr<UiLoadingBar> bar = std::move(bar_);
    engine::TweenParams p;
    p.values = {{"alpha", 0}};
    p.time = 500;
    p.onComplete = [bar] { bar->removeSelf(); };
    engine::runtime().transitions().to(bar, std::move(p));
}

std::size_t StatsLoadingBar::textureMemoryBytes() const {
    return engine::textureMemoryInUse();
}

void StatisticsRun::reCalculateStatsFull(std::function<void()> onDone) {
    gridmere::reCalculateStatsFull(std::move(onDone), std::make_shared<StatsLoadingBar>());
}

}  // namespace gridmere
