#pragma once

/// One term of a flag word: `FlagIf(is_hot, kHot) | FlagIf(is_worn, kWorn)`.
template <class Flags>
constexpr Flags FlagIf(bool condition, Flags flag)
{
    return condition ? flag : Flags{};
}
