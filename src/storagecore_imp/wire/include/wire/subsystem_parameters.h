#pragma once

#include "wire/record.h"

namespace wire {

/// Reply to SENSE SUBSYSTEM PARAMETERS.
struct SENSE_SUBSYSTEM_PARAMETERS : Record<1744> {
    static constexpr Bytes<36, 8> bPortName{};
    static constexpr U64<36> raw_port_name{};
    static constexpr Text<44, 32> sControllerSerialNumber{};
    static constexpr U8<209> platform_nvram_revision{};
    static constexpr U8<492> bInternalPortCount{};
    static constexpr U8<493> bExternalPortCount{};
    static constexpr U32<704> dwTotalStructureLength{};
    static constexpr Text<1712, 32> sDriverVersion{};
};

}  // namespace wire
