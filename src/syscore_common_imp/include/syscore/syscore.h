// Start-up and shut-down of the system core.
#pragma once

#include "syscore/export.h"

SC_BEGIN_INTERFACE

/// Comes before every other call into the two cores, except those that set up the debug log.
void InitializeSysCore();
/// Comes last, after the storage core's shut-down.
void UnInitializeSysCore();

SC_END_INTERFACE
