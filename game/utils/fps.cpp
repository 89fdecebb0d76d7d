/*
 * Measures the frame rate and shows it with memory and map figures. create builds the panel and
 * registers a frame listener; each frame onFrame adds one sample, and once enough are collected it
 * publishes the average, rewrites both texts and starts again. The destructor takes the listener
 * off.
 */
#include "utils/fps.hpp"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numeric>

#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/helper.hpp"

namespace gridmere {

std::size_t textureMemoryBytes() {
    return engine::textures().memoryInUse();
}

std::size_t heapMemoryBytes() {
    std::ifstream f("/proc/self/statm");
    // The first two fields of statm are the total and the resident size, both in pages; only the
    // second is used, times the page size. A failed read gives 0.
    std::size_t pages = 0, resident = 0;
    if (f >> pages >> resident) return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return 0;
}

std::shared_ptr<FpsMeter> FpsMeter::create(double x, double y, engine::Group* parent) {
    auto m = std::make_shared<FpsMeter>();
    m->group = engine::display::newGroup(parent);
    m->group->setPosition(x, y);
    m->group->setScale(0.8, 0.8);
    auto back = engine::display::newRoundedRect(m->group.get(), 150, 52.5, 300, 105, 10);
    back->setFillColor(0, 0, 0, 0.6f);
    m->fpsText = engine::display::newText(m->group.get(), "FPS: ", 12, 8, systemBoldFont, 22, 280);
    m->fpsText->setAnchor(0, 0);
    m->infoText = engine::display::newText(m->group.get(), "", 12, 40, systemBoldFont, 14, 280);
    m->infoText->setAnchor(0, 0);
    m->infoText->setFillColor(0.8f, 0.8f, 0.8f, 1);
    // The listener holds a weak pointer: a shared one would keep the meter alive through its own
    // listener, and the destructor that removes it would never run.
    std::weak_ptr<FpsMeter> weak = m;
    m->listener_ = engine::runtime().enterFrame.add([weak](const engine::FrameEvent& e) {
        if (auto self = weak.lock()) self->onFrame(e.time);
    });
    return m;
}

FpsMeter::~FpsMeter() {
    if (listener_) engine::runtime().enterFrame.remove(listener_);
}

void FpsMeter::onFrame(double now) {
    const double dt = now - previous_;
    previous_ = now;
    // Whole frames per second for this one frame: 16 ms gives 62. A time step of zero or less
    // counts as 0 rather than dividing by it.
    samples_.push_back(dt > 0 ? std::floor(1000 / dt) : 0);
    if (samples_.size() <= 30) return;
    const double mean =
        std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
    lastAverage_ = static_cast<int>(std::floor(mean));
    // Cleared after each average, so every figure covers its own frames, and the memory reads and
    // text changes happen only once per batch.
    samples_.clear();
    gameStats.avgFPS = lastAverage_;
    const double mb = 1048576;
    if (fpsText) fpsText->setText("FPS: " + std::to_string(lastAverage_));
    std::string info =
        "tex: " + std::to_string(static_cast<long long>(std::floor(textureMemoryBytes() / mb))) +
        "mb   heap: " + std::to_string(static_cast<long long>(std::floor(heapMemoryBytes() / mb))) + "mb";
    if (auto c = cityView().layerCounts()) {
        char zoom[32];
        // Cut down to hundredths, and %g drops trailing zeros: 1.259 shows as 1.25 and 1.5 as 1.5.
        std::snprintf(zoom, sizeof zoom, "%g", std::floor(c->zoom * 100) / 100);
        info += std::string("    zoom: x") + zoom + "\nwater: " + comma_value(static_cast<double>(c->water)) +
                "   land: " + comma_value(static_cast<double>(c->land)) +
                "\nbuildings: " + comma_value(static_cast<double>(c->buildings)) +
                "   anim: " + comma_value(static_cast<double>(c->anim));
    }
    if (infoText) infoText->setText(info);
}

}  // namespace gridmere
