/*
 * Gives codec values and insertion-ordered maps their equality and lookup. Doubles and float or
 * double vectors compare by raw bit pattern, and all other alternatives fall back to the variant's
 * own comparison. EncodableMap is a plain vector of pairs, searched linearly, so key order is part
 * of its equality.
 */
#include "encodable_value.h"

#include <cstring>

namespace vlm::engine {

namespace {

// Comparing bytes makes a NaN equal to an identical NaN, but 0.0 and -0.0 unequal.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename T>
bool sameElements(const std::vector<T>& a, const std::vector<T>& b)
{
    // Vectors of different length are unequal before any element is read.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameBits(a[i], b[i]))
            return false;
    }
    return true;
}

}  // namespace

// Going through set() means a repeated key keeps its first position but its last value:
// {"a",1},{"b",2},{"a",3} yields a:3 then b:2.
EncodableMap::EncodableMap(std::initializer_list<Entry> entries)
{
    for (const auto& entry : entries)
        set(entry.first, entry.second);
}

void EncodableMap::set(EncodableValue key, EncodableValue value)
{
    // Each set scans every entry, so building n entries costs on the order of n squared
    // comparisons.
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

const EncodableValue* EncodableMap::find(const EncodableValue& key) const
{
    for (const auto& entry : _entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

const EncodableValue* EncodableMap::find(const std::string& key) const
{
    for (const auto& entry : _entries) {
        // Only string keys can match here; keys of any other type are skipped.
        const auto* text = entry.first.get<std::string>();
        if (text && *text == key)
            return &entry.second;
    }
    return nullptr;
}

bool EncodableMap::operator==(const EncodableMap& other) const
{
    // Pairwise vector comparison makes order count: the same entries in a different order are
    // unequal.
    return _entries == other._entries;
}

bool EncodableValue::operator==(const EncodableValue& other) const
{
    // A different alternative is never equal, so an int32 5 and an int64 5 differ.
    if (index() != other.index())
        return false;
    if (const auto* number = get<double>())
        return sameBits(*number, *other.get<double>());
    if (const auto* numbers = get<std::vector<double>>())
        return sameElements(*numbers, *other.get<std::vector<double>>());
    if (const auto* numbers = get<std::vector<float>>())
        return sameElements(*numbers, *other.get<std::vector<float>>());
    return variant() == other.variant();
}

}  // namespace vlm::engine
