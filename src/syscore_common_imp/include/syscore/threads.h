// Threads. The functions on a handle return 1 on success and 0 on failure.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "syscore/export.h"

struct SysCoreThreadHandle {
    pthread_t handle;
    bool started;  ///< From the start until the join.
};

SC_BEGIN_INTERFACE

std::uint32_t _SC_ThreadHandleCreate(SysCoreThreadHandle** handle);
/// Frees the handle without joining its thread. Accepts null.
std::uint32_t _SC_ThreadHandleDestroy(SysCoreThreadHandle* handle);
std::uint32_t _SC_ThreadStart(SysCoreThreadHandle* handle, void* (*function)(void*), void* argument);
std::uint32_t _SC_ThreadJoin(SysCoreThreadHandle* handle);

pthread_t SC_GetCurrentThreadID();
void SC_Sleep(std::uint32_t milliseconds);

SC_END_INTERFACE
