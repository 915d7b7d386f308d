// Commands that pass through the controller to a device. None holds the data area's lock while the device works.
#pragma once

#include "storagecore/types.h"
#include "syscore/requests.h"

struct DeviceDescriptor;

SC_BEGIN_INTERFACE

/// The same as SA_GetPhysicalDriveDescriptor.
const DeviceDescriptor* SA_GetPhysicalDeviceDescriptor(PCDA cda, std::uint16_t pd_number);

bool SA_CanSendPhysicalDeviceSMPCommand(PCDA cda, std::uint16_t pd_number);
bool SA_CanSendPhysicalDeviceATACommand(PCDA cda, std::uint16_t pd_number);
bool SA_CanSendPhysicalDeviceSCSICommand(PCDA cda, std::uint16_t pd_number);

// True means that the check allowed the command and that it was carried: the device's answer is in the request.

/// Fills in the destination address.
bool SA_SendPhysicalDeviceSMPCommand(PCDA cda, std::uint16_t pd_number, SMP_REQUEST* request);
bool SA_SendPhysicalDeviceATACommand(PCDA cda, std::uint16_t pd_number, ATA_REQUEST* request);
bool SA_SendPhysicalDeviceSCSICommand(PCDA cda, std::uint16_t pd_number, SCSI_REQUEST* request);

// True means that the drive answered GOOD.

bool SA_PhysicalDriveTestUnitReady(PCDA cda, std::uint16_t pd_number);
bool SA_PhysicalDriveStartStopUnit(PCDA cda, std::uint16_t pd_number, bool immediate, bool start);
/// Both read as much of the data as fits, header included, and leave the rest of the buffer alone.
bool SA_PhysicalDriveStandardInquiryData(PCDA cda, std::uint16_t pd_number, void* buffer, std::size_t size);
bool SA_PhysicalDriveVPDPage(PCDA cda, std::uint16_t pd_number, std::uint8_t page, void* buffer, std::size_t size);

SC_END_INTERFACE
