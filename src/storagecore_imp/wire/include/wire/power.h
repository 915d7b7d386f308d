// The data of the POWER MODE sub-commands.
#pragma once

#include "wire/record.h"
#include "wire/states.h"

namespace wire {

struct POWER_MODE : Record<17> {
    static constexpr U32<0> pending_mode{};  ///< a PowerMode
    static constexpr U32<4> current_mode{};  ///< a PowerMode
    static constexpr Bits<8, 0, 7> warnings{};
    static constexpr U8<16> survival_mode{};  ///< 0 off, 1 on
};

struct DEFAULT_POWER_MODE : Record<1> {
    static constexpr U8<0> modes{};  ///< PowerMode bits
};

struct SET_POWER_MODE : Record<4> {
    static constexpr U32<0> mode{};  ///< a PowerMode
};

struct SET_SURVIVAL_MODE : Record<1> {
    static constexpr U8<0> survival_mode{};
};

}  // namespace wire
