// The rest of the host layer: process services, and the operations that ESXi has no means for.
#undef NDEBUG  // _SC_LockUp needs the C library's assertion routine in every kind of build.
#include <unistd.h>

#include <cassert>
#include <cstdio>

#include "sysc_host.h"
#include "syscore/platform.h"

void _SC_LockUp(const char* expression, const char* message, const char* file, unsigned line)
{
    std::array<char, 512> text;
    std::snprintf(text.data(), text.size(), "%s, %s", expression, message);
    __assert_fail(text.data(), file, line, __func__);
}

std::uint32_t SC_GetCurrentProcessID() { return static_cast<std::uint32_t>(getpid()); }

// Every operation opens its own management handle, so there is no state to set up and no device node to open.

void _InitializeSysCore() {}

void _UnInitializeSysCore() {}

std::int32_t _SC_OpenDeviceNode(const char* /*node_name*/, std::uint32_t* /*handle*/, int /*flags*/) { return 0; }

void _SC_CloseDeviceNode(std::uint32_t /*handle*/) {}

// The drivers' management interfaces offer none of the following.

int _SC_SendIOCTL() { return -1; }

void _SC_GetHostBusAdapterDescriptorList(DeviceDescriptorList* /*list*/) {}

DeviceDescriptorList* _SC_GetStorageVolumeDescriptorList() { return nullptr; }

std::uint32_t _SC_GetStorageVolumeInformation() { return 0; }

std::uint32_t _SC_CreateStorageExtentArray(const DeviceDescriptor* /*volume*/, SC_STORAGE_EXTENT*** extents)
{
    if (extents) *extents = nullptr;
    return 0;
}

SC_RESULT _SC_SendNVMECommand(const DEVICE_CONTEXT* /*context*/) { return SC_RESULT::kFailure; }

bool _SC_SendControllerReset(const DeviceDescriptor* /*descriptor*/, std::uint32_t /*handle*/,
                             std::uint8_t /*reset_kind*/)
{
    return false;
}
