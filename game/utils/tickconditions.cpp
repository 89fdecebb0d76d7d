/*
 * Answers the tick conditions by asking the scene manager and the connection at each call.
 */
#include "utils/tickconditions.hpp"

#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

bool InterfaceTickConditions::overlayShown() const {
    return sceneManager.isOverlay;
}

bool InterfaceTickConditions::testConnection() {
    return connection.test();
}

}  // namespace gridmere
