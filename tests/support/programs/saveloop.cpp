// The child of the save kill test: it loads the city from the documents directory named by its
// argument and saves it over and over. Before save N it writes "start N" to its standard output and
// after it "done N", so that the test that kills it knows whether the kill landed inside a save.
// Save N sets the record's XP to N and the height of tile (151, 152) to N % 3 + 1, so that a loaded
// pair tells whether its two documents come from one save.
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "model/building.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "support/game/documentcity.hpp"

using namespace gridmere;

namespace {
void say(const char* what, long n) {
    const std::string line = std::string(what) + " " + std::to_string(n) + "\n";
    if (::write(1, line.data(), line.size()) < 0) ::_exit(6);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (const int failed = testsupport::loadDocumentCity(GRIDMERE_RUNTIME_DIR, argv[1])) return failed;
    gameStats.firstLoad = 0;
    for (long n = static_cast<long>(gameStats.xp) + 1;; ++n) {
        TileModule::initInto(buildings[151][152], 151, 152,
                             std::optional<std::string_view>(std::to_string(n % 3 + 1)));
        gameStats.xp = static_cast<double>(n);
        say("start", n);
        gameStats.saveMap(true, nullptr);
        say("done", n);
    }
}
