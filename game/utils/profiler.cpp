/*
 * Shows a small panel of frame rate, memory, timing and drawing figures with a stacked bar graph
 * that a tap folds in or out. Each frame yields one sample; once options_.frames of them are
 * gathered, their average updates the figures, joins a history of up to 60 entries and causes the
 * graph to be redrawn. The graph's scale is worked out from that history first, because the bar
 * heights depend on it. Profilers have to be held by a shared pointer, as their callbacks keep
 * weak ones.
 */
#include "utils/profiler.hpp"

#include <cmath>
#include <cstdio>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "utils/fps.hpp"

namespace gridmere {

namespace {
// Colours given as options replace the defaults for every profiler made afterwards.
struct Colours {
    engine::Color c1{1, 0.2f, 0.2f, 1};
    engine::Color c2{1, 0.6f, 0.2f, 1};
    engine::Color c3{0.1f, 0.8f, 1, 1};
};

// Results longer than 63 characters are cut to fit the buffer.
std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Row order is shared by labels, initial and figures; addSample writes its values by these
// indices.
constexpr const char* labels[8] = {"Tex mem", "Heap",      "Frame",    "Render",
                                   "Display", "Triangles", "Textures", "Draw calls"};
constexpr const char* initial[8] = {"0 mb", "0 mb", "0 ms", "0 ms", "0 ms", "0", "0", "0"};
}  // namespace

// Rounds the whole milliseconds to the nearest 5 and adds 5: 12 gives 15, 13 gives 20 and 0 gives
// 5. The result lies 3 to 7 above the floored total, so the tallest stack fits, and it is never 0
// for the division in redrawGraph.
double profilerScale(double largestTotalMs) {
    const double largest = std::floor(largestTotalMs);
    return std::floor(largest / 5 + 0.5) * 5 + 5;
}

// Differences below 2 are shown as 0: 174.5 less 172 gives 2, but 173.9 less 172 gives 0.
long long profilerCount(double average, double own) {
    const double v = std::floor(average - own);
    return v <= 1 ? 0 : static_cast<long long>(v);
}

std::shared_ptr<Profiler> Profiler::create(const ProfilerOptions& options, double x, double y,
                                           engine::Group* parent) {
    auto p = std::make_shared<Profiler>();
    p->options_ = options;
    // This set is shared between profilers, so a colour given here also reaches later ones; those
    // already made keep their own copies in c1_ to c3_.
    Colours& colours = gamePart<Colours>();
    if (options.colour1) colours.c1 = *options.colour1;
    if (options.colour2) colours.c2 = *options.colour2;
    if (options.colour3) colours.c3 = *options.colour3;
    p->c1_ = colours.c1;
    p->c2_ = colours.c2;
    p->c3_ = colours.c3;
    p->graphShown_ = !options.hideGraph;

    p->group = engine::display::newGroup(parent);
    p->group->setPosition(x, y);
    // The panel is centred on half its width, which puts its left edge at the group's x in both
    // sizes.
    const double width = p->graphShown_ ? 400 : 140;
    p->panel = engine::display::newRoundedRect(p->group.get(), width / 2, 0, width, 180, 10);
    p->panel->setFillColor(0, 0, 0, 0.6f);
    // The profiler owns the panel, so a shared pointer in the panel's listener would form a cycle
    // and the destructor would never run.
    std::weak_ptr<Profiler> weak = p;
    p->panel->addTapListener([weak](engine::TouchEvent&) {
        if (auto self = weak.lock()) self->onTap();
        return true;
    });
    p->panel->addTouchListener([](engine::TouchEvent&) { return true; });

    auto label = engine::display::newText(p->group.get(), "FPS", 10, -80, systemBoldFont, 20);
    label->setAnchor(0, 0.5);
    p->fpsFigure = engine::display::newText(p->group.get(), "0", 130, -80, systemBoldFont, 24);
    p->fpsFigure->setAnchor(1, 0.5);
    for (int i = 0; i < 8; ++i) {
        const double rowY = -50 + 16 * i;
        auto l = engine::display::newText(p->group.get(), labels[i], 10, rowY, systemBoldFont, 11);
        l->setAnchor(0, 0.5);
        auto f = engine::display::newText(p->group.get(), initial[i], 130, rowY, systemBoldFont, 12);
        f->setAnchor(1, 0.5);
        p->figures[static_cast<std::size_t>(i)] = f;
    }
    // The figures for frame, render and display time take the colours of their bars in the graph.
    p->figures[2]->setFillColor(p->c2_);
    p->figures[3]->setFillColor(p->c1_);
    p->figures[4]->setFillColor(p->c3_);
    p->scaleLabel = engine::display::newText(p->group.get(), "5 ms", 392, -84, systemBoldFont, 8, 0,
                                             engine::TextAlign::Right);
    p->scaleLabel->setAnchor(1, 0.5);
    p->scaleLabel->setVisible(p->graphShown_);

    p->listener_ = engine::runtime().enterFrame.add([weak](const engine::FrameEvent& e) {
        if (auto self = weak.lock()) self->onFrame(e.time);
    });
    return p;
}

// Takes the frame listener off the runtime, which would otherwise go on calling it for a profiler
// that is gone.
Profiler::~Profiler() {
    if (listener_) engine::runtime().enterFrame.remove(listener_);
}

void Profiler::onFrame(double now) {
    ProfilerSample s;
    const double dt = now - previous_;
    previous_ = now;
    // A gap of 16.7 ms gives 59. Two frames with the same time give 0 instead of a division by
    // zero.
    s.fps = dt > 0 ? std::floor(1000 / dt) : 0;
    const engine::FrameTimings& t = engine::runtime().timings();
    s.frameMs = t.events + t.update;
    s.renderMs = t.render + t.late;
    // A display reading of 100 us or less repeats the last good one.
    if (t.present > 0.1) lastDisplay_ = t.present;
    s.displayMs = lastDisplay_;
    // Without a renderer the three drawing counts keep the sample's defaults.
    if (auto* r = engine::runtime().renderer()) {
        const engine::DrawStats& d = r->stats();
        s.triangles = static_cast<double>(d.triangles);
        s.textureBinds = static_cast<double>(d.textureBinds);
        s.drawCalls = static_cast<double>(d.drawCalls);
    }
    s.textureMiB = static_cast<double>(textureMemoryBytes()) / 1048576;
    s.heapMiB = static_cast<double>(heapMemoryBytes()) / 1048576;
    addSample(s);
}

// Nothing on the panel changes until the batch is full. A frames option of 1 or less makes each
// sample a batch of its own.
void Profiler::addSample(const ProfilerSample& s) {
    samples_.push_back(s);
    if (static_cast<int>(samples_.size()) < options_.frames) return;
    ProfilerSample a;
    for (const auto& x : samples_) {
        a.fps += x.fps, a.textureMiB += x.textureMiB, a.heapMiB += x.heapMiB, a.frameMs += x.frameMs;
        a.renderMs += x.renderMs, a.displayMs += x.displayMs, a.triangles += x.triangles;
        a.textureBinds += x.textureBinds, a.drawCalls += x.drawCalls;
    }
    const double n = static_cast<double>(samples_.size());
    a.fps /= n, a.textureMiB /= n, a.heapMiB /= n, a.frameMs /= n, a.renderMs /= n, a.displayMs /= n;
    a.triangles /= n, a.textureBinds /= n, a.drawCalls /= n;
    samples_.clear();

    // Dropping the oldest before adding keeps at most 60 entries, as many as the graph has room
    // for.
    if (history_.size() >= 60) history_.pop_front();
    history_.push_back(a);
    double largest = 0;
    for (const auto& h : history_)
        largest = std::max(largest, std::floor(h.frameMs + h.renderMs + h.displayMs));
    scale_ = profilerScale(largest);
    if (scaleLabel) scaleLabel->setText(format("%g", scale_) + " ms");
    // Has to follow the new scale_, by which it divides, and come before the triangle count, which
    // needs the number of bars drawn.
    const int parts = redrawGraph();

    lastFps_ = static_cast<int>(std::floor(a.fps));
    fpsFigure->setText(std::to_string(lastFps_));
    figures[0]->setText(format("%3.1f mb", a.textureMiB));
    figures[1]->setText(format("%3.1f mb", a.heapMiB));
    figures[2]->setText(format("%3.1f ms", a.frameMs));
    figures[3]->setText(format("%3.1f ms", a.renderMs));
    figures[4]->setText(format("%3.1f ms", a.displayMs));
    // The amount taken off grows by 6 for each bar: with 60 bars it is 172 + 360 = 532.
    shownTriangles_ = profilerCount(a.triangles, 172 + 6.0 * parts);
    shownTextures_ = profilerCount(a.textureBinds, graphShown_ ? 21 : 19);
    shownDrawCalls_ = profilerCount(a.drawCalls, graphShown_ ? 22 : 19);
    figures[5]->setText(std::to_string(shownTriangles_));
    figures[6]->setText(std::to_string(shownTextures_));
    figures[7]->setText(std::to_string(shownDrawCalls_));
}

// Draws the whole history afresh on a new canvas, swaps it for the old picture and returns how
// many bars were drawn.
int Profiler::redrawGraph() {
    auto canvas = engine::newCanvasTexture(245, 162);
    engine::Group& g = *canvas->canvas();
    const std::pair<double, float> lines[5] = {{-80, 0.5f}, {-40, 0.35f}, {0, 0.5f}, {40, 0.35f}, {81, 0.5f}};
    for (const auto& [y, grey] : lines) {
        auto l = engine::display::newRect(&g, 0, y, 245, 1);
        l->setFillColor(grey, grey, grey, 1);
    }
    int parts = 0;
    int i = 0;
    for (const auto& h : history_) {
        ++i;
        // Columns are 4 apart and 3 wide: the first entry stands at -116 and the sixtieth at 120,
        // just inside the 245-wide canvas.
        const double x = -120 + 4 * i;
        double base = 80;
        const std::pair<double, engine::Color> stack[3] = {
            {h.frameMs, c2_}, {h.renderMs, c1_}, {h.displayMs, c3_}};
        for (const auto& [ms, colour] : stack) {
            // The full height of 162 stands for scale_ milliseconds: at a scale of 20, a time of
            // 10 ms gives a bar 81 high.
            const double height = 162 * ms / scale_;
            if (height > 1) {
                auto bar = engine::display::newRect(&g, x, base - height / 2, 3, height);
                bar->setFillColor(colour);
                ++parts;
            }
            // Moves up even when the bar was too small to draw, so the next one still starts at
            // the right height.
            base -= height;
        }
    }
    canvas->invalidate();
    auto image = std::make_shared<engine::Image>(canvas->texture());
    image->setSize(245, 162);
    image->setPosition(270, 0);
    image->setAlpha(options_.alpha);
    // A redraw during the fold animation leaves the new picture hidden; when opening, the
    // completion callback reveals it.
    image->setVisible(graphShown_ && !animating_);
    // The old picture leaves the stage before the canvas whose texture it shows is released.
    if (graph) graph->removeSelf();
    if (canvas_) canvas_->release();
    canvas_ = canvas;
    graph = image;
    group->insert(graph);
    return parts;
}

void Profiler::onTap() {
    if (animating_) return;
    showGraph(!graphShown_);
}

// Calls during an animation, or for the state already reached, are dropped.
void Profiler::showGraph(bool show) {
    if (animating_ || show == graphShown_) return;
    animating_ = true;
    std::weak_ptr<Profiler> weak = weak_from_this();
    engine::TweenParams p;
    p.time = 200;
    p.easing = engine::easing::inOutSine;
    const double width = show ? 400 : 140;
    // Both values run on the same easing, so x stays half the width and the left edge stands
    // still: halfway from 140 to 400 the width is 270 and x is 135.
    p.values = {{"width", width}, {"x", width / 2}};
    // Folding in hides the graph and scale label before the panel shrinks; folding out shows them
    // only at the end, so they do not stick out of a narrow panel.
    if (!show) {
        graphShown_ = false;
        if (graph) graph->setVisible(false);
        scaleLabel->setVisible(false);
    }
    // The profiler may be destroyed within these 200 ms, in which case the callback does nothing.
    p.onComplete = [weak, show] {
        auto self = weak.lock();
        if (!self) return;
        self->animating_ = false;
        if (show) {
            self->graphShown_ = true;
            if (self->graph) self->graph->setVisible(true);
            self->scaleLabel->setVisible(true);
        }
    };
    engine::runtime().transitions().to(panel, std::move(p));
}

}  // namespace gridmere
