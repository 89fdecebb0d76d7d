// assetgen: draws every picture and sound the game reads into its resource directory.
//   assetgen --out DIR --catalogue data/buildings.json [--fonts DIR] [--threads N]
//   assetgen --catalogue data/buildings.json --contact-sheet FILE.png
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "families.hpp"

// Reads the options, then the catalogue and fonts, and ends in either the contact sheet or the
// full set of resources. Returns 2 for a bad command line and 1 for an unusable catalogue.
int main(int argc, char** argv) {
    ag::Context ctx;
    std::string catalogue, fonts = "/usr/share/fonts/truetype", contact;
    // A value given with --threads goes through atoi, so text that is not a number counts as 0 and
    // is raised to 1.
    int threads = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and moves i past it, so the loop does not read it as an option.
        // At the end of the line it yields an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out")
            ctx.out = next();
        else if (a == "--catalogue")
            catalogue = next();
        else if (a == "--fonts")
            fonts = next();
        else if (a == "--threads")
            threads = std::max(1, std::atoi(next().c_str()));
        else if (a == "--contact-sheet")
            contact = next();
        else {
            std::fprintf(stderr,
                         "usage: assetgen --out DIR --catalogue FILE [--fonts DIR] [--threads N] "
                         "[--contact-sheet FILE]\n");
            return 2;
        }
    }
    std::ifstream in(catalogue);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read the catalogue '%s'\n", catalogue.c_str());
        return 1;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an array
    // and so ends in the check below.
    ctx.catalogue = nlohmann::json::parse(in, nullptr, false);
    if (!ctx.catalogue.is_array()) {
        std::fprintf(stderr, "assetgen: the catalogue is not a JSON array\n");
        return 1;
    }
    ctx.heavy.load(fonts + "/lato/Lato-Black.ttf");
    ctx.bold.load(fonts + "/lato/Lato-Bold.ttf");
    ctx.light.load(fonts + "/lato/Lato-Light.ttf");
    ctx.mono.load(fonts + "/dejavu/DejaVuSansMono-Bold.ttf");
    // Comes before the check of --out, because a contact sheet needs no resource directory.
    if (!contact.empty()) {
        ag::writeContactSheet(ctx, contact);
        return 0;
    }
    if (ctx.out.empty()) {
        std::fprintf(stderr, "assetgen: --out is required\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    constexpr int kBuildingParts = 6;
    std::vector<std::function<void()>> tasks;
    // p is captured by value since it changes with the loop; ctx can be a reference because it
    // outlives the joined threads.
    for (int p = 0; p < kBuildingParts; ++p)
        tasks.push_back([&ctx, p] { ag::genBuildings(ctx, p, kBuildingParts); });
    tasks.push_back([&] { ag::genBuildingSheets(ctx); });
    tasks.push_back([&] { ag::genVehicles(ctx); });
    tasks.push_back([&] { ag::genNetworks(ctx); });
    tasks.push_back([&] { ag::genGround(ctx); });
    tasks.push_back([&] { ag::genUi(ctx); });
    tasks.push_back([&] { ag::genEffects(ctx); });
    tasks.push_back([&] { ag::genAudio(ctx); });
    tasks.push_back([&] { ag::genIcons(ctx); });
    std::atomic<size_t> nextTask{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker, in no fixed finishing order, so
            // tasks must not depend on each other. With 14 tasks and 4 threads the counter ends at
            // 18, as each worker draws one index too many before it stops.
            for (size_t i; (i = nextTask++) < tasks.size();) tasks[i]();
        });
    // The workers use tasks, nextTask and ctx by reference, so they must finish before main
    // returns.
    for (auto& t : pool) t.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: resource directory written in %.1f s\n", secs);
    return 0;
}
