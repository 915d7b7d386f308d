#pragma once

#include "syscore/synchronization.h"

namespace syscore {

/// Serialises local-time conversion. Exists from InitializeSysCore to UnInitializeSysCore.
extern SysCoreMutex* _SC_SysCoreLocaltimeMutex;

}  // namespace syscore
