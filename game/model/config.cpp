/*
 * Turns build settings into values the game can query and override while running. The device list
 * and the numeric build number each sit in a function-local static, filled from the settings on
 * first use and shared by getter and setter. The identity and page addresses are instead put
 * together afresh on each call.
 */
#include "model/config.hpp"

#include <algorithm>

#include "buildsettings.hpp"

namespace gridmere {

namespace {
std::vector<std::string> parseList(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With start equal to the size, substr still yields an empty item, which is dropped; "a; b,,c"
    // gives a, b and c.
    while (start <= s.size()) {
        std::size_t end = s.find_first_of(";,", start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view item = s.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

std::vector<std::string>& deviceList() {
    static std::vector<std::string> list = parseList(buildsettings::developerDevices);
    return list;
}
}  // namespace

const std::vector<std::string>& developerDevices() {
    return deviceList();
}

bool isDeveloperDevice(std::string_view id) {
    const auto& l = deviceList();
    // An empty id never matches, even if setDeveloperDevices put an empty string in the list.
    return !id.empty() && std::find(l.begin(), l.end(), id) != l.end();
}

void setDeveloperDevices(std::vector<std::string> ids) {
    deviceList() = std::move(ids);
}

void resetBuildGlobals() {
    _buildNumber = buildsettings::buildNumber;
    _buildCode = buildsettings::buildCode;
    _debug = false;
    _profile = false;
    // Parsed again because setDeveloperDevices overwrites the only parsed copy; the number behind
    // runningBuildNumber() keeps its current value.
    deviceList() = parseList(buildsettings::developerDevices);
}

engine::AppIdentity appIdentity() {
    engine::AppIdentity id;
    id.name = config.applicationName;
    id.documentsDirectory = "gridmere2";
    id.temporaryPrefix = "gridmere2-";
    id.resourceFolder = buildsettings::resourceFolder;
    id.userAgent = "Gridmere2";
    id.picturePrefix = "Gridmere2_";
    id.adsSetting = "GRIDMERE_ADS";
    id.signInSetting = "GRIDMERE_SIGNIN";
    id.glesSetting = "GRIDMERE_GLES";
    return id;
}

namespace {
double buildNumberSetting() {
    try {
        return std::stod(buildsettings::buildNumber);
    } catch (...) {
        // stod throws when the text has no leading number or is out of range; the build then
        // counts as 0.
        return 0;
    }
}
double& buildNumber() {
    static double number = buildNumberSetting();
    return number;
}
}  // namespace

double runningBuildNumber() {
    return buildNumber();
}
void setRunningBuildNumber(double number) {
    buildNumber() = number;
}

std::string websitePage(const std::string& path) {
    // websiteAddress is read on each call, so a change applies from the next page requested.
    return (websiteAddress.empty() ? std::string(buildsettings::websiteAddress) : websiteAddress) + path;
}

}  // namespace gridmere
