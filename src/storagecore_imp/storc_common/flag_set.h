#pragma once

#include <concepts>

#include "storagecore/types.h"

/// A word of named bits. An enumerator of `Flag` is one bit or a mask of several.
template <class Flag>
class FlagSet {
public:
    using Bits = std::underlying_type_t<Flag>;

    /// Whether any of the bits is set.
    constexpr bool Has(std::same_as<Flag> auto... flags) const { return (bits_ & Mask(flags...)) != 0; }
    constexpr void Set(std::same_as<Flag> auto... flags) { bits_ |= Mask(flags...); }
    constexpr void Clear(std::same_as<Flag> auto... flags) { bits_ &= static_cast<Bits>(~Mask(flags...)); }
    constexpr void Assign(Flag flag, bool on) { on ? Set(flag) : Clear(flag); }

    constexpr Bits bits() const { return bits_; }
    /// Those of the bits that are set.
    constexpr Bits bits(Flag mask) const { return bits_ & Mask(mask); }

    bool operator==(const FlagSet&) const = default;

private:
    static constexpr Bits Mask(auto... flags) { return static_cast<Bits>((ToUnderlying(flags) | ...)); }

    Bits bits_ = 0;
};
