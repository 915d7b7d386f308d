#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace ESXI_Vaduderez {

/// A small constant table that is read in both directions, and iterates in the order of its rows.
template <class Key, class Value, std::size_t Size>
struct ValueMap : std::array<std::pair<Key, Value>, Size> {
    constexpr std::optional<Value> Find(Key wanted) const
    {
        for (const auto& [key, value] : *this) {
            if (key == wanted) return value;
        }
        return std::nullopt;
    }

    /// The key of the first row with this value.
    constexpr std::optional<Key> FindKey(const Value& wanted) const
    {
        for (const auto& [key, value] : *this) {
            if (value == wanted) return key;
        }
        return std::nullopt;
    }

    constexpr std::array<Key, Size> Keys() const
    {
        std::array<Key, Size> keys{};
        for (std::size_t row = 0; row < Size; ++row) keys[row] = (*this)[row].first;
        return keys;
    }

    constexpr std::array<Value, Size> Values() const
    {
        std::array<Value, Size> values{};
        for (std::size_t row = 0; row < Size; ++row) values[row] = (*this)[row].second;
        return values;
    }
};

template <class Key, class Value, std::size_t Size>
constexpr ValueMap<Key, Value, Size> MakeValueMap(const std::pair<Key, Value> (&rows)[Size])
{
    return {std::to_array(rows)};
}

}  // namespace ESXI_Vaduderez
