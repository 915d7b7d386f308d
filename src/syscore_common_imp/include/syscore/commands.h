// The command executors. They keep no state, so any number of threads may call them at once.
#pragma once

#include <cstdint>

#include "syscore/descriptor.h"
#include "syscore/export.h"
#include "syscore/requests.h"

/// Success means that the command was carried: the caller still has to judge the SCSI status in the request.
enum class SC_RESULT : std::uint32_t { kSuccess = 0, kFailure = 1 };

enum class SC_CAN_EXECUTE : std::uint8_t { kYes = 1, kNo = 2, kNoDescriptor = 3 };

using SC_SCSI_COMMAND_CALLBACK = void (*)(SCSI_REQUEST* request);

SC_BEGIN_INTERFACE

SC_CAN_EXECUTE SC_CanExecuteBMICCommand(const DeviceDescriptor* descriptor);
SC_RESULT SC_ExecuteBMICCommand(const DeviceDescriptor* descriptor, BMIC_REQUEST* request);

SC_CAN_EXECUTE SC_CanExecuteSCSICommand(const DeviceDescriptor* descriptor);
SC_RESULT SC_ExecuteSCSICommand(const DeviceDescriptor* descriptor, SCSI_REQUEST* request);
/// The callback follows every SC_ExecuteSCSICommand that had a descriptor. Set it before commands are sent.
void SC_SetSCSICommandCallback(SC_SCSI_COMMAND_CALLBACK callback);

/// Only expanders take SMP requests.
SC_CAN_EXECUTE SC_CanExecuteSMPCommand(const DeviceDescriptor* descriptor);
SC_RESULT SC_ExecuteSMPCommand(const DeviceDescriptor* descriptor, SMP_REQUEST* request);

SC_CAN_EXECUTE SC_CanExecuteATACommand(const DeviceDescriptor* descriptor);
SC_RESULT SC_ExecuteATACommand(const DeviceDescriptor* descriptor, ATA_REQUEST* request);
/// Whether the sense data of an ATA command shows no error: its ATA status has no error bit, or it is blank.
bool CheckATAPassthroughSenseData(const std::uint8_t* sense, std::int32_t length);

SC_CAN_EXECUTE SC_CanExecuteIORequest(const DeviceDescriptor* descriptor);
/// The request has no status for the caller to judge, so here a transfer that the device refused is a failure.
SC_RESULT SC_ExecuteIORequest(const DeviceDescriptor* descriptor, IO_REQUEST* request);

/// Asks the driver to register the newly configured disks of the descriptor's controller.
SC_RESULT SC_ExecuteRegNewDiskMessage(const DeviceDescriptor* descriptor);

// The ESXi drivers offer neither NVMe commands nor a reset: both always fail.
SC_CAN_EXECUTE SC_CanExecuteNVMECommand(const DeviceDescriptor* descriptor);
SC_RESULT SC_ExecuteNVMECommand(const DeviceDescriptor* descriptor, NVME_REQUEST* request);
SC_RESULT SC_SendResetControllerCommand(const DeviceDescriptor* descriptor, std::uint8_t reset_kind);

SC_END_INTERFACE
