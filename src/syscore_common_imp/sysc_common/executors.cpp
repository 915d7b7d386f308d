// The executors that pass a command on more or less as they get it. ATA and block transfers have files of their own.
#include <atomic>

#include "sysc_cdb.h"
#include "sysc_common/device.h"
#include "syscore/debug.h"

using namespace syscore;
using enum SC_CAN_EXECUTE;
using enum SC_RESULT;

namespace {

std::atomic<SC_SCSI_COMMAND_CALLBACK> post_command_hook;

bool CarriesSmp(SC_PROTOCOL protocol)
{
    using enum SC_PROTOCOL;
    return protocol == kForeignBmicOnly || protocol == kForeign2 || protocol == kForeign3 || protocol == kNhpsa ||
           protocol == kSmartPqi;
}

void TranslateOpcode(SC_PROTOCOL protocol, SCSI_REQUEST& request)
{
    if (protocol != SC_PROTOCOL::kForeignBmicOnly || !request.cdb || request.cdb_length == 0) return;
    if (Opcode{*request.cdb} == Opcode::kReportLogicalLuns) {
        *request.cdb = static_cast<std::uint8_t>(Opcode::kForeignReportLogicalLuns);
    }
}

SC_RESULT SendCallersCdb(const DeviceDescriptor* descriptor, SCSI_REQUEST& request)
{
    DeviceSession device(descriptor);
    if (!device.IsDecoded()) SC_LOG_ERROR("Unable to decode protocol type, protocol address, or device node\n");
    if (!device.Open(request.transport_result)) return kFailure;
    TranslateOpcode(device.context.protocol, request);
    return _SC_SendAndTraceSCSI(device.context, request);
}

}  // namespace

SC_CAN_EXECUTE SC_CanExecuteBMICCommand(const DeviceDescriptor* descriptor)
{
    if (!descriptor) return kNoDescriptor;
    DEVICE_CONTEXT context{};
    return _SC_DecodeProtocolInfo(descriptor, context) && TakesCommands(context) ? kYes : kNo;
}

SC_RESULT SC_ExecuteBMICCommand(const DeviceDescriptor* descriptor, BMIC_REQUEST* request)
{
    DeviceSession device(descriptor);
    if (!request || !device.Open(request->transport_result)) return kFailure;

    BmicCdb cdb = MakeBmicCdb(*request);
    SCSI_REQUEST scsi = MakeRequest(cdb, request->direction, request->timeout, request->data, request->data_size);
    scsi.sense_data = request->sense_data;
    scsi.sense_data_size = request->sense_data_size;
    const SC_RESULT result = SendFor(*request, device.context, scsi);
    request->sense_length = scsi.sense_length;
    return result;
}

SC_CAN_EXECUTE SC_CanExecuteSCSICommand(const DeviceDescriptor* descriptor)
{
    return SC_CanExecuteATACommand(descriptor);
}

SC_RESULT SC_ExecuteSCSICommand(const DeviceDescriptor* descriptor, SCSI_REQUEST* request)
{
    if (!descriptor || !request) return kFailure;
    const SC_RESULT result = SendCallersCdb(descriptor, *request);
    if (const auto hook = post_command_hook.load()) hook(request);
    return result;
}

void SC_SetSCSICommandCallback(SC_SCSI_COMMAND_CALLBACK callback) { post_command_hook = callback; }

SC_CAN_EXECUTE SC_CanExecuteSMPCommand(const DeviceDescriptor* descriptor)
{
    if (!descriptor) return kNoDescriptor;
    if (GetProperty<SC_DEVICE_KIND>(descriptor, kDevicePropertyKind) != SC_DEVICE_KIND::kExpander) return kNo;
    DEVICE_CONTEXT context{};
    return _SC_DecodeProtocolInfo(descriptor, context) && CarriesSmp(context.protocol) ? kYes : kNo;
}

SC_RESULT SC_ExecuteSMPCommand(const DeviceDescriptor* descriptor, SMP_REQUEST* request)
{
    DeviceSession device(descriptor);
    if (!request || !device.Open(request->open_result)) return kFailure;
    device.context.request.smp = request;
    return _SC_SendSMPCommand(&device.context);
}

SC_RESULT SC_ExecuteRegNewDiskMessage(const DeviceDescriptor* descriptor)
{
    DeviceSession device(descriptor);
    if (!device.Open()) return kFailure;
    const DEVICE_CONTEXT& context = device.context;
    return _SC_SendRegNewDiskMessage(descriptor, context.node_handle, context.protocol, context.node_name.data());
}

SC_CAN_EXECUTE SC_CanExecuteNVMECommand(const DeviceDescriptor* descriptor) { return descriptor ? kNo : kNoDescriptor; }

SC_RESULT SC_ExecuteNVMECommand(const DeviceDescriptor* descriptor, NVME_REQUEST* request)
{
    DeviceSession device(descriptor);
    if (!device.Open()) return kFailure;
    device.context.request.nvme = request;
    return _SC_SendNVMECommand(&device.context);
}

SC_RESULT SC_SendResetControllerCommand(const DeviceDescriptor* descriptor, std::uint8_t reset_kind)
{
    DeviceSession device(descriptor);
    if (!device.Open()) return kFailure;
    return _SC_SendControllerReset(descriptor, device.context.node_handle, reset_kind) ? kSuccess : kFailure;
}
