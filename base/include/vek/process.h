#pragma once

#include <cstddef>

#include "vek/export.h"

namespace VEK {

/// The wall clock in milliseconds since the epoch, or 0 when it cannot be read. It follows changes of the system time.
VEK_API unsigned long now();

class VEK_API CVekApplication {
public:
    static constexpr std::size_t kPathSize = 4096;

    /// Puts the path of the process's executable into a buffer of at least kPathSize bytes.
    /// Returns true on *failure*, and then leaves the buffer as it was.
    static bool GetProcessPath(char* buffer);
};

}  // namespace VEK

/// For hosts that call it after loading the library, which needs no set-up: it does nothing.
extern "C" VEK_API void initialize();
