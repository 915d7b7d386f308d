// What the portable half of the system core needs from the host it runs on. src/syscore_host_imp provides it for ESXi.
#pragma once

#include <array>
#include <cstdint>

#include "syscore/commands.h"
#include "syscore/descriptor_list.h"

/// A decoded descriptor and the request for it. Lives on an executor's stack for one command.
struct DEVICE_CONTEXT {
    const DeviceDescriptor* descriptor;
    SC_PROTOCOL protocol;
    SC_PROTOCOL_ADDRESS address;
    std::array<char, 4096> node_name;  ///< NUL-terminated.
    std::uint32_t node_handle;
    union {
        SCSI_REQUEST* scsi;
        SMP_REQUEST* smp;
        NVME_REQUEST* nvme;
    } request;
};

SC_BEGIN_INTERFACE

void _InitializeSysCore();
void _UnInitializeSysCore();
/// Ends the process as a failed assertion of the C library does.
[[noreturn]] void _SC_LockUp(const char* expression, const char* message, const char* file, unsigned line);

// These two append to the list.
void _SC_GetControllerDescriptorList(DeviceDescriptorList* list);
void _SC_GetHostBusAdapterDescriptorList(DeviceDescriptorList* list);

DeviceDescriptorList* _SC_GetStorageVolumeDescriptorList();
std::uint32_t _SC_GetStorageVolumeInformation();
std::uint32_t _SC_CreateStorageExtentArray(const DeviceDescriptor* volume, SC_STORAGE_EXTENT*** extents);

/// Returns 0 on success.
std::int32_t _SC_OpenDeviceNode(const char* node_name, std::uint32_t* handle, int flags);
void _SC_CloseDeviceNode(std::uint32_t handle);
/// Returns -1 on failure.
int _SC_SendIOCTL();

SC_RESULT _SC_SendSCSICommand(const DEVICE_CONTEXT* context);
SC_RESULT _SC_SendSMPCommand(const DEVICE_CONTEXT* context);
SC_RESULT _SC_SendNVMECommand(const DEVICE_CONTEXT* context);
SC_RESULT _SC_SendRegNewDiskMessage(const DeviceDescriptor* descriptor, std::uint32_t handle, SC_PROTOCOL protocol,
                                    const char* node_name);
/// Whether the controller was reset.
bool _SC_SendControllerReset(const DeviceDescriptor* descriptor, std::uint32_t handle, std::uint8_t reset_kind);

SC_END_INTERFACE
