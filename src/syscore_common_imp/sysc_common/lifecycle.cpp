#include <utility>

#include "sysc_host.h"
#include "sysc_platform.h"
#include "syscore/debug.h"
#include "syscore/syscore.h"

void InitializeSysCore()
{
    _SC_InitializeDebug();
    if (!syscore::_SC_SysCoreLocaltimeMutex) _SC_MutexCreate(&syscore::_SC_SysCoreLocaltimeMutex);
    _InitializeSysCore();
}

void UnInitializeSysCore()
{
    _UnInitializeSysCore();
    _SC_MutexDelete(std::exchange(syscore::_SC_SysCoreLocaltimeMutex, nullptr));
    _SC_UnInitializeDebug();
}
