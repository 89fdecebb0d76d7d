/*
 * Keeps a JSON value behind a pointer so that users of the header need only its forward
 * declaration; copies are deep, moves hand over the pointer, and a moved-from object reads as
 * null.
 */
#include "model/jsonvalue.hpp"

#include <nlohmann/json.hpp>

namespace gridmere {

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(other.get())) {}
JsonValue::JsonValue(JsonValue&& other) noexcept : value_(std::move(other.value_)) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) get() = other.get();
    return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    value_ = std::move(other.value_);
    return *this;
}
JsonValue& JsonValue::operator=(const nlohmann::json& value) {
    get() = value;
    return *this;
}
// Defaulted here, where nlohmann::json is complete, because unique_ptr cannot delete an incomplete
// type.
JsonValue::~JsonValue() = default;

nlohmann::json& JsonValue::get() {
    if (!value_) value_ = std::make_unique<nlohmann::json>();  // after a move
    return *value_;
}
const nlohmann::json& JsonValue::get() const {
    // A const read cannot refill value_, so emptied objects share this null.
    static const nlohmann::json null;
    return value_ ? *value_ : null;
}
bool JsonValue::isNull() const {
    return get().is_null();
}

}  // namespace gridmere
