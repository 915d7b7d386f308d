// Commands that pass through the controller to a device.
#include <limits>

#include "storagecore/physical_device_commands.h"
#include "storagecore/physical_drive.h"
#include "storagecore/port.h"
#include "storc_cda_main/cda.h"
#include "syscore/commands.h"
#include "wire/scsi.h"

using wire::INQUIRY_CDB;

namespace {

using Check = SC_CAN_EXECUTE (&)(const DeviceDescriptor*);

/// The device's descriptor, or null unless `check` allows it: that of an absent drive addresses the controller itself.
/// It is a copy because a rescan may free the data area's own while the command is under way.
syscore::OwnedDescriptor CheckedDescriptor(PCDA cda, std::uint16_t pd_number, Check check)
{
    const CdaLock lock(cda);
    const DeviceDescriptor* descriptor = SA_GetPhysicalDriveDescriptor(cda, pd_number);
    if (check(descriptor) != SC_CAN_EXECUTE::kYes) return nullptr;
    return syscore::OwnedDescriptor(SC_CopyDeviceDescriptor(descriptor));
}

/// Whether the drive answered GOOD.
bool Execute(PCDA cda, std::uint16_t pd_number, wire::CDB6 cdb, SC_DIRECTION direction, wire::MutableView data = {})
{
    SCSI_REQUEST request{.direction = direction,
                         .cdb = cdb.data(),
                         .cdb_length = wire::CDB6::kSize,
                         .data = data.data(),
                         .data_size = static_cast<std::uint32_t>(data.size())};
    return SA_SendPhysicalDeviceSCSICommand(cda, pd_number, &request) && request.scsi_status == kScsiStatusGood;
}

bool Inquire(PCDA cda, std::uint16_t pd_number, INQUIRY_CDB cdb, wire::MutableView reply)
{
    reply = reply.sub(0, std::numeric_limits<std::uint16_t>::max());
    cdb.set(INQUIRY_CDB::opcode, wire::ScsiOpcode::kInquiry);
    cdb.set(INQUIRY_CDB::allocation_length, static_cast<std::uint16_t>(reply.size()));
    return Execute(cda, pd_number, cdb, SC_DIRECTION::kRead, reply);
}

/// Asks for the `Header` to learn the length, then for as much of the whole as `buffer` holds.
template <class Header>
bool InquireWhole(PCDA cda, std::uint16_t pd_number, const INQUIRY_CDB& cdb, wire::MutableView buffer)
{
    Header header;
    return buffer.data() && Inquire(cda, pd_number, cdb, header.view()) &&
           Inquire(cda, pd_number, cdb, buffer.sub(0, Header::kSize + header.get(Header::remaining_length)));
}

}  // namespace

const DeviceDescriptor* SA_GetPhysicalDeviceDescriptor(PCDA cda, std::uint16_t pd_number)
{
    return SA_GetPhysicalDriveDescriptor(cda, pd_number);
}

bool SA_CanSendPhysicalDeviceSMPCommand(PCDA cda, std::uint16_t pd_number)
{
    return CheckedDescriptor(cda, pd_number, SC_CanExecuteSMPCommand) != nullptr;
}

bool SA_CanSendPhysicalDeviceATACommand(PCDA cda, std::uint16_t pd_number)
{
    return CheckedDescriptor(cda, pd_number, SC_CanExecuteATACommand) != nullptr;
}

bool SA_CanSendPhysicalDeviceSCSICommand(PCDA cda, std::uint16_t pd_number)
{
    return CheckedDescriptor(cda, pd_number, SC_CanExecuteSCSICommand) != nullptr;
}

bool SA_SendPhysicalDeviceSMPCommand(PCDA cda, std::uint16_t pd_number, SMP_REQUEST* request)
{
    if (!request || !SA_CanSendPhysicalDeviceSMPCommand(cda, pd_number)) return false;

    // The controller takes the request and passes it on to the SAS address, with which the WWID starts.
    std::array<char, kWWIDLength> wwid;
    SA_GetExpanderWWID(cda, pd_number, wwid.data(), wwid.size(), false);
    std::memcpy(request->destination_sas_address.data(), wwid.data(), request->destination_sas_address.size());
    return SC_ExecuteSMPCommand(cda->descriptor.get(), request) == SC_RESULT::kSuccess;
}

bool SA_SendPhysicalDeviceATACommand(PCDA cda, std::uint16_t pd_number, ATA_REQUEST* request)
{
    const auto device = CheckedDescriptor(cda, pd_number, SC_CanExecuteATACommand);
    return device && request && SC_ExecuteATACommand(device.get(), request) == SC_RESULT::kSuccess;
}

bool SA_SendPhysicalDeviceSCSICommand(PCDA cda, std::uint16_t pd_number, SCSI_REQUEST* request)
{
    const auto device = CheckedDescriptor(cda, pd_number, SC_CanExecuteSCSICommand);
    if (!device || !request) return false;
    if (request->sense_data) return SC_ExecuteSCSICommand(device.get(), request) == SC_RESULT::kSuccess;

    // The buffer that the system core would lend is gone by the time the post-command callback sees the request.
    std::array<std::uint8_t, kMaxSenseLength> sense{};
    request->sense_data = sense.data();
    request->sense_data_size = kMaxSenseLength;
    const SC_RESULT result = SC_ExecuteSCSICommand(device.get(), request);
    request->sense_data = nullptr;
    request->sense_data_size = 0;
    request->sense_length = 0;
    return result == SC_RESULT::kSuccess;
}

bool SA_PhysicalDriveTestUnitReady(PCDA cda, std::uint16_t pd_number)
{
    wire::CDB6 cdb;
    cdb.set(wire::CDB6::opcode, wire::ScsiOpcode::kTestUnitReady);
    return Execute(cda, pd_number, cdb, SC_DIRECTION::kNone);
}

bool SA_PhysicalDriveStartStopUnit(PCDA cda, std::uint16_t pd_number, bool immediate, bool start)
{
    using wire::START_STOP_UNIT_CDB;
    START_STOP_UNIT_CDB cdb;
    cdb.set(START_STOP_UNIT_CDB::opcode, wire::ScsiOpcode::kStartStopUnit);
    cdb.set(START_STOP_UNIT_CDB::immediate, immediate);
    cdb.set(START_STOP_UNIT_CDB::start, start);
    return Execute(cda, pd_number, cdb, SC_DIRECTION::kNone);
}

bool SA_PhysicalDriveStandardInquiryData(PCDA cda, std::uint16_t pd_number, void* buffer, std::size_t size)
{
    return InquireWhole<wire::INQUIRY_HEADER>(cda, pd_number, {}, {buffer, size});
}

bool SA_PhysicalDriveVPDPage(PCDA cda, std::uint16_t pd_number, std::uint8_t page, void* buffer, std::size_t size)
{
    INQUIRY_CDB cdb;
    cdb.set(INQUIRY_CDB::vital_product_data, true);
    cdb.set(INQUIRY_CDB::page, page);
    return InquireWhole<wire::VPD_HEADER>(cda, pd_number, cdb, {buffer, size});
}
