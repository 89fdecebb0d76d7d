#pragma once
// What the game tick asks of the interface kit: whether the scene manager shows an overlay over
// the city, and the connection's test.
#include "ports/ports.hpp"

namespace gridmere {

class InterfaceTickConditions final : public TickConditions {
  public:
    bool overlayShown() const override;
    bool testConnection() override;
};

}  // namespace gridmere
