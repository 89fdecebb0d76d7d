#pragma once
// The profiler panel of debug builds: frame rate, texture and heap memory, the frame, render and
// display times and the drawing statistics, averaged over `frames` frames, with a graph of the last
// 60 averages that a tap on the panel shows or hides.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

struct ProfilerOptions {
    int frames = 30;
    std::optional<engine::Color> colour1;  // render bars (default red 1, 0.2, 0.2)
    std::optional<engine::Color> colour2;  // frame bars (default orange 1, 0.6, 0.2)
    std::optional<engine::Color> colour3;  // display bars (default blue 0.1, 0.8, 1)
    double alpha = 1;
    bool hideGraph = false;
};

// One sample: the nine figures of a frame (or their average).
struct ProfilerSample {
    double fps = 0, textureMiB = 0, heapMiB = 0, frameMs = 0, renderMs = 0, displayMs = 0;
    double triangles = 0, textureBinds = 0, drawCalls = 0;
};

// The graph's scale in ms for the largest frame + render + display time of the history.
double profilerScale(double largestTotalMs);
// A drawing count with the profiler's own share taken off: floored, 0 when 1 or less.
long long profilerCount(double average, double own);

class Profiler : public std::enable_shared_from_this<Profiler> {
  public:
    // Turns the drawing statistics on, makes the panel at (x, y) and measures from the next frame.
    static std::shared_ptr<Profiler> create(const ProfilerOptions& options, double x, double y,
                                            engine::Group* parent = nullptr);
    ~Profiler();

    int getFPS() const { return lastFps_; }
    void showGraph(bool show);
    bool graphShown() const { return graphShown_; }
    bool animating() const { return animating_; }
    // A tap on the panel (ignored while the panel is widening or narrowing).
    void onTap();

    // One frame: the sample measured by the runtime, or one given by a test.
    void onFrame(double now);
    void addSample(const ProfilerSample& s);
    const std::deque<ProfilerSample>& history() const { return history_; }
    double scale() const { return scale_; }
    // The figures shown: triangles, texture binds, draw calls.
    long long shownTriangles() const { return shownTriangles_; }
    long long shownTextures() const { return shownTextures_; }
    long long shownDrawCalls() const { return shownDrawCalls_; }

    engine::GroupPtr group;
    std::shared_ptr<engine::RoundedRect> panel;
    std::shared_ptr<engine::Text> fpsFigure, scaleLabel;
    std::array<std::shared_ptr<engine::Text>, 8>
        figures;  // Tex mem, heap, Frame, Render, Display, Triangles, Textures, Draw calls
    std::shared_ptr<engine::Image> graph;

  private:
    int redrawGraph();  // returns the number of bar parts drawn
    ProfilerOptions options_;
    engine::Color c1_, c2_, c3_;
    std::vector<ProfilerSample> samples_;
    std::deque<ProfilerSample> history_;
    double previous_ = 0;
    double lastDisplay_ = 0;
    double scale_ = 5;
    int lastFps_ = 0;
    bool graphShown_ = true;
    bool animating_ = false;
    long long shownTriangles_ = 0, shownTextures_ = 0, shownDrawCalls_ = 0;
    engine::CanvasPtr canvas_;
    std::uint64_t listener_ = 0;
};

}  // namespace gridmere
