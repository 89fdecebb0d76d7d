#pragma once
// The visible areas (in content units) of the window shapes the screens are laid out for: 16:9
// (1280 x 720, 1920 x 1080, 960 x 540), a wider one (2400 x 1080) and a taller one (1024 x 768).
#include <string>
#include <vector>

#include "model/constants.hpp"

namespace testsupport {

struct VisibleArea {
    double width, height, left, top;
    std::string name() const { return std::to_string(int(width)) + " x " + std::to_string(int(height)); }
    void use() const { gridmere::setVisibleArea(width, height, left, top); }
};

inline const std::vector<VisibleArea>& windowShapes() {
    static const std::vector<VisibleArea> shapes = {
        {960, 540, 0, 0}, {1200, 540, -120, 0}, {960, 720, 0, -90}};
    return shapes;
}

// Back to the plain 960 x 540 content area.
inline void useContentArea() {
    gridmere::setVisibleArea(gridmere::contentWidth, gridmere::contentHeight, 0, 0);
}

}  // namespace testsupport
