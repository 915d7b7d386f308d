// Carries SCSI commands and the register-new-disks message to a controller's driver.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "sysc_esxi/management_handle.h"
#include "sysc_host.h"

using namespace syscore;

namespace {

// The signature points to one of the two driver signatures and is not owned.
struct Controller {
    const MgmtApiSignature* signature;
    std::uint32_t number;
};

// Turns a node name into the driver's signature and the controller's number. Both numbers must be
// present, the controller number must be below kMaxControllersPerDriver, and the driver number
// must equal one of the two SC_PROTOCOL values tested here; otherwise the result is empty and the
// callers fail before they open a handle.
std::optional<Controller> ParseNodeName(const char* node_name)
{
    unsigned driver = 0;
    unsigned number = 0;
    if (std::sscanf(node_name, "drvr:%u_ctrl:%u", &driver, &number) != 2) return std::nullopt;
    if (number >= kMaxControllersPerDriver) return std::nullopt;
    if (driver == static_cast<unsigned>(SC_PROTOCOL::kNhpsa)) return Controller{&hpsaMgmtApiSig, number};
    if (driver == static_cast<unsigned>(SC_PROTOCOL::kSmartPqi)) return Controller{&pqiMgmtApiSig, number};
    return std::nullopt;
}

// The message types differ from plain reads and writes by one more bit. A direction not listed
// adds no bits, which leaves just the simple attribute in the record.
std::uint8_t TypeAndDirection(SC_DIRECTION direction)
{
    using Record = DRIVER_PASSTHROUGH_REQUEST;
    switch (direction) {
        case SC_DIRECTION::kRead: return Record::kFromDevice;
        case SC_DIRECTION::kReadMessage: return Record::kFromDevice | Record::kTypeMessage;
        case SC_DIRECTION::kWrite: return Record::kToDevice;
        case SC_DIRECTION::kWriteMessage: return Record::kToDevice | Record::kTypeMessage;
        case SC_DIRECTION::kBoth: return Record::kFromDevice | Record::kToDevice;
        default: return 0;
    }
}

// The caller must have checked that the CDB is not null and has at most kMaxCdbLength bytes,
// because the copy into the record does not check again.
DRIVER_PASSTHROUGH_REQUEST MakePassThrough(const SC_LUN_ADDRESS& lun, const SCSI_REQUEST& request)
{
    DRIVER_PASSTHROUGH_REQUEST record{};
    record.lun = lun;
    record.cdb_length = request.cdb_length;
    record.type_attribute_direction =
        DRIVER_PASSTHROUGH_REQUEST::kAttributeSimple | TypeAndDirection(request.direction);
    record.timeout = static_cast<std::uint16_t>(request.timeout);
    std::copy_n(request.cdb, request.cdb_length, record.cdb.begin());
    record.data_length = static_cast<std::uint16_t>(request.data_size);
    // The record carries the address of the data, not the data, so the caller's buffer must stay
    // alive until the driver call has returned.
    record.data_address = reinterpret_cast<std::uintptr_t>(request.data);
    return record;
}

void TakeAnswer(const DRIVER_PASSTHROUGH_REQUEST& record, SCSI_REQUEST& request)
{
    request.scsi_status = record.scsi_status;
    request.command_status = record.command_status;
    // The reported length is limited by kMaxSenseLength, the copy also by the caller's room. If
    // the record holds 32 bytes, within that limit, and the caller has room for 18, sense_length
    // becomes 32 and 18 bytes are copied.
    request.sense_length = std::min<std::uint32_t>(record.sense_length, kMaxSenseLength);
    if (request.sense_data) {
        std::copy_n(record.sense_data.begin(), std::min(request.sense_length, request.sense_data_size),
                    request.sense_data);
    }
}

}  // namespace

// Success means that the driver carried the command and answered. The SCSI and command status are
// handed back in the request for the caller to judge, as _SC_SendSMPCommand does.
SC_RESULT _SC_SendSCSICommand(const DEVICE_CONTEXT* context)
{
    SCSI_REQUEST& request = *context->request.scsi;
    auto controller = ParseNodeName(context->node_name.data());
    if (!controller || !request.cdb || request.cdb_length > kMaxCdbLength) return SC_RESULT::kFailure;

    const ManagementHandle api(*controller->signature);
    // Stored before the handle is tested, so that a caller can see why the driver interface did
    // not open.
    request.transport_result = api.InitResult();
    if (!api) return SC_RESULT::kFailure;

    DRIVER_PASSTHROUGH_REQUEST record = MakePassThrough(context->address.lun, request);
    std::int32_t driver_status = 0;
    const int invoked = api.Invoke(DriverCallback::kScsiPassThrough, controller->number, record, driver_status);
    if (invoked != 0 || driver_status != 0) {
        // A positive result of the call itself takes precedence over the driver's status: 3 and 0
        // give 3, while 0 and 5 give 5. The answer fields of the request stay as they were.
        request.transport_result = invoked > 0 ? invoked : driver_status;
        return SC_RESULT::kFailure;
    }
    TakeAnswer(record, request);
    return SC_RESULT::kSuccess;
}

// The node name alone selects the driver and controller. No pass-through record is needed, and
// success takes a zero from both the call and the driver.
SC_RESULT _SC_SendRegNewDiskMessage(const DeviceDescriptor* /*descriptor*/, std::uint32_t /*handle*/,
                                    SC_PROTOCOL /*protocol*/, const char* node_name)
{
    auto controller = ParseNodeName(node_name);
    if (!controller) return SC_RESULT::kFailure;
    const ManagementHandle api(*controller->signature);
    if (!api) return SC_RESULT::kFailure;
    std::int32_t driver_result = 0;
    const int invoked = api.Invoke(DriverCallback::kRegisterNewDisks, controller->number, driver_result);
    return invoked == 0 && driver_result == 0 ? SC_RESULT::kSuccess : SC_RESULT::kFailure;
}
