/*
 * Passes an overlay's result through two fields of gameStats: the overlay writes them, and the
 * reader moves the data out.
 */
#include "utils/overlayhandback.hpp"

#include "state/levelconfig.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void handBack(const std::string& word, nlohmann::json data, bool delayed) {
    // Word and data are in place before hiding starts, so whatever hideOverlay sets off already
    // finds them.
    gameStats.overlayEndedResult = word;
    gameStats.overlayEndedResultData = std::move(data);
    sceneManager.hideOverlay(delayed);
}

void clearHandBack() {
    gameStats.overlayEndedResult.clear();
    gameStats.overlayEndedResultData = nlohmann::json("");
}

nlohmann::json takeHandBackData() {
    nlohmann::json data = std::move(gameStats.overlayEndedResultData.get());
    gameStats.overlayEndedResultData = JsonValue();
    return data;
}

}  // namespace gridmere
