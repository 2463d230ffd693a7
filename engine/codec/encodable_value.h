#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vlm::engine {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;

// A map that keeps its insertion order: peers compare messages byte for byte, and some
// callers care in which order the keys travel.
class EncodableMap {
public:
    using Entry = std::pair<EncodableValue, EncodableValue>;

    EncodableMap() = default;
    EncodableMap(std::initializer_list<Entry> entries);

    // Replaces the value of an equal key in place, else appends.
    void set(EncodableValue key, EncodableValue value);
    const EncodableValue* find(const EncodableValue& key) const;
    // Looks up a string key by its exact bytes.
    const EncodableValue* find(const std::string& key) const;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const EncodableMap& other) const;

private:
    std::vector<Entry> _entries;
};

using EncodableVariant = std::variant<std::monostate,
                                      bool,
                                      std::int32_t,
                                      std::int64_t,
                                      double,
                                      std::string,
                                      std::vector<std::uint8_t>,
                                      std::vector<std::int32_t>,
                                      std::vector<std::int64_t>,
                                      std::vector<float>,
                                      std::vector<double>,
                                      EncodableList,
                                      EncodableMap>;

// One value of the standard message codec.
class EncodableValue : public EncodableVariant {
public:
    using EncodableVariant::EncodableVariant;
    using EncodableVariant::operator=;

    EncodableValue() = default;
    EncodableValue(const char* text) : EncodableVariant(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    template <typename T>
    const T* get() const { return std::get_if<T>(this); }

    const EncodableVariant& variant() const { return *this; }

    // Doubles compare by bit pattern so that NaN equals itself in round trips.
    bool operator==(const EncodableValue& other) const;
};

}  // namespace vlm::engine
