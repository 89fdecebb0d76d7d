// An effect file of our own drawn by the GL renderer: the particles show up where the emitter sends
// them and in its colour, and nowhere else (tolerant pixel checks).
#include <filesystem>
#include <fstream>

#include "engine/files.hpp"
#include "engine/particles.hpp"
#include "render/render_fixture.hpp"

using namespace engine;
using rendertest::RenderTest;

TEST_F(RenderTest, ParticleEffectDrawsInItsRegionAndColour) {
    const auto res = std::filesystem::temp_directory_path() / ("gm2-particles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(res / "effects");
    {
        // Green sparks rising from (50, 80) in a narrow cone; additive, as fire and sparks are.
        std::ofstream f(res / "effects" / "sparks.json");
        f << R"({"maxParticles": 60, "emissionRate": 60, "lifespan": 0.6,
                 "angle": 90, "angleVariance": 8, "speed": 80,
                 "startSize": 8, "finishSize": 6,
                 "startColour": [0, 1, 0, 1], "finishColour": [0, 1, 0, 1],
                 "blendMode": "add"})";
    }
    files::setResourceDirectory(res);
    auto em = particles::newEmitter(root.get(), "effects/sparks.json");
    ASSERT_TRUE(em);
    em->setPosition(50, 80);
    for (int i = 0; i < 15; ++i) em->update(1.0 / 30);  // half a second: a column up to 40 units high
    ASSERT_GT(em->particleCount(), 20u);
    draw();

    int inside = 0, outside = 0, reddish = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto p = px(x, y);
            const bool lit = p.g > 40;
            const bool inRegion = x >= 36 && x <= 64 && y >= 30 && y <= 86;
            if (lit && inRegion) ++inside;
            if (lit && !inRegion) ++outside;
            if (p.r > 2 || p.b > 2) ++reddish;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(reddish, 0);  // green only, added over black
    // The column is bright along its middle and dark well to the side of it.
    EXPECT_GT(px(50, 70).g, 150);
    EXPECT_LT(px(20, 70).g, 2);

    files::resetDirectories();
    std::filesystem::remove_all(res);
}
