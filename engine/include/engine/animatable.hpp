#pragma once
// Anything whose numeric properties a tween can drive: display objects, and plain objects of the game.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animatable {
  public:
    virtual ~Animatable() = default;
    // Resolves a property name to a key once, so that per-frame access is cheap; -1 when unknown.
    virtual int propertyKey(std::string_view name) const = 0;
    virtual double getProperty(int key) const = 0;
    virtual void setProperty(int key, double value) = 0;
    // True once the object is gone from its scene (tweens on it are then dropped silently).
    virtual bool animationTargetGone() const { return false; }
};

// A plain object with named numbers: the simplest tween target of the game's own values.
class NumberObject : public Animatable {
  public:
    double get(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? 0.0 : it->second;
    }
    void set(const std::string& name, double v) { values_[name] = v; }

    int propertyKey(std::string_view name) const override;
    double getProperty(int key) const override;
    void setProperty(int key, double value) override;

  private:
    mutable std::map<std::string, double, std::less<>> values_;
    mutable std::map<int, std::string> keys_;
};

}  // namespace engine
