#pragma once

#include "storc_cda_main/cached.h"

/// The reply that describes an enclosure which is present.
inline Locked<wire::SENSE_BUS_PARAMETERS> FindBox(PCDA cda, std::uint16_t se_number)
{
    return {cda, [&] {
                const auto enclosure = FindEnclosure(cda, se_number);
                return enclosure ? &enclosure->sense_bus_parameters_buffer : nullptr;
            }};
}
