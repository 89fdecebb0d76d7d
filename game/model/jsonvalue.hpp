#pragma once
// A JSON value held by the game state; nlohmann-json is only forward-declared here.
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace gridmere {

// A JSON value kept by the game state where the record holds a value "as it came" (the daily
// history, the last record written, unknown keys, overlay hand-back data). Copyable; starts null.
class JsonValue {
  public:
    JsonValue();
    JsonValue(const nlohmann::json& value);  // NOLINT(google-explicit-constructor)
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&&) noexcept;
    JsonValue& operator=(const nlohmann::json& value);
    ~JsonValue();

    nlohmann::json& get();
    const nlohmann::json& get() const;
    nlohmann::json* operator->() { return &get(); }
    const nlohmann::json* operator->() const { return &get(); }
    nlohmann::json& operator*() { return get(); }
    const nlohmann::json& operator*() const { return get(); }
    bool isNull() const;

  private:
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace gridmere
