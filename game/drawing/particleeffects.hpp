#pragma once
// The map's particle effects on the engine's emitters: effect files are read once and kept, each
// emitter is made from the kept settings.
#include <map>
#include <string>

#include "engine/particles.hpp"
#include "ports/ports.hpp"

namespace gridmere {

class EngineParticleEffects final : public ParticleEffects {
  public:
    // An effect file that cannot be read gives an emitter showing nothing (an empty group in the
    // parent), so the callers' placing and killing still work.
    EmitterPtr newEmitter(const std::string& effectFile, engine::Group* parent) override;
    void killEmitter(const EmitterPtr& emitter, double delayMs) override;

  private:
    std::map<std::string, std::optional<engine::EmitterParams>, std::less<>> effects_;
};

}  // namespace gridmere
