/*
 * Puts the new menu into `gameStats` before the overlay is asked for, so that it is in place when
 * the catalogue comes up.
 */
#include "scenes/catalogue/openat.hpp"

#include "state/levelconfig.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void showCatalogueAt(const std::string& code, BuildingMenu menu) {
    gameStats.buildingMenu = std::move(menu);
    handBack("");
    SceneOptions options;
    options.params.set("building", code);
    sceneManager.showOverlay("addbuilding", std::move(options));
}

}  // namespace gridmere
