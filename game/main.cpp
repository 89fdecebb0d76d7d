// Entry point: parses the command line and runs the engine loop. The game's start-up sequence
// hooks in where `start` is called.
#include <iostream>

#include "engine/app.hpp"
#include "engine/cmdline.hpp"

int main(int argc, char** argv) {
    engine::CommandLine cl;
    if (!cl.parse(argc, argv)) {
        std::cerr << cl.error() << "\n" << cl.help(argv[0]);
        return 2;
    }
    if (cl.has("help")) {
        std::cout << cl.help(argv[0]);
        return 0;
    }
    engine::App app(engine::AppOptions::fromCommandLine(cl));
    if (!app.init([](engine::Runtime&) {})) return 1;
    return app.run();
}
