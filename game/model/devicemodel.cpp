/*
 * Joins platform name, version and model into one string; on iOS the architecture text picks the
 * device kind, with iPhone when neither other name is found.
 */
#include "model/devicemodel.hpp"

#include "engine/device.hpp"
#include "model/constants.hpp"

namespace gridmere {

std::string getDeviceModel() {
    const engine::device::Machine d = engine::device::machine();
    std::string s = d.platformName + " " + d.platformVersion + " ";
    if (isIOS) {
        if (d.architecture.find("iPod") != std::string::npos)
            s += "iPod";
        else if (d.architecture.find("iPad") != std::string::npos)
            s += "iPad";
        else
            s += "iPhone";
    } else {
        s += " " + d.model;
    }
    return s;
}

}  // namespace gridmere
