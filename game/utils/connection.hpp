#pragma once
// The connectivity test and the start of the online services. Their settings (model/onlinesettings.hpp)
// and the addresses the game talks to (model/config.hpp) are not built in: each comes from start-up
// (the data server and the web site: --server, --website) or from the environment.
#include "model/onlinesettings.hpp"

namespace gridmere {

class Connection {
  public:
    // Reads the network status: online when the device has a connection and a usable data-server
    // address is set. Stores the result in _gameOnline and returns it.
    bool test();
    // On resume: the test, and the server time again when it is positive.
    void onResume();
};
extern Connection& connection;

// Connects the online services to start-up: the online settings from the environment, the ads
// manager and the sign-in wrappers. Called once, before launchGame.
void installOnlineServices();

}  // namespace gridmere
