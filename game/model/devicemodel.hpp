#pragma once
// What the device is, as the data server's logs and the support line name it.
#include <string>

namespace gridmere {

// Platform name, version and model: "Linux 6.1 " + " " + model; on iOS the kind of device
// (iPhone, iPad or iPod) in place of the model.
std::string getDeviceModel();

}  // namespace gridmere
