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
    const EncodableValue* find(const char* key) const { return find(std::string(key)); }

    std::size_t size() const;
    bool empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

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
    template <std::size_t N>
    EncodableValue(const char (&text)[N]) : EncodableVariant(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    template <typename T>
    const T* get() const { return std::get_if<T>(this); }

    const EncodableVariant& variant() const { return *this; }

    // Doubles compare by bit pattern so that NaN equals itself in round trips.
    bool operator==(const EncodableValue& other) const;
};

// Defined here, once EncodableValue is complete.
inline std::size_t EncodableMap::size() const
{
    return _entries.size();
}

inline bool EncodableMap::empty() const
{
    return _entries.empty();
}

inline std::vector<EncodableMap::Entry>::const_iterator EncodableMap::begin() const
{
    return _entries.begin();
}

inline std::vector<EncodableMap::Entry>::const_iterator EncodableMap::end() const
{
    return _entries.end();
}

}  // namespace vlm::engine
