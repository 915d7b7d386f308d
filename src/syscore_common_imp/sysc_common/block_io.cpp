// Block reads and writes.
#include <limits>

#include "sysc_cdb.h"
#include "sysc_common/device.h"

using namespace syscore;

namespace {

constexpr std::uint8_t kBmicReadBlocks = 0x20;
constexpr std::uint8_t kBmicWriteBlocks = 0x30;
constexpr std::uint16_t kCommandCompleted = 0;

bool IsRead(const IO_REQUEST& request) { return request.direction == SC_DIRECTION::kRead; }

std::uint32_t BlockCount(const IO_REQUEST& request) { return request.data_size / request.block_size; }

template <typename Cdb>
SC_RESULT Transfer(DEVICE_CONTEXT& context, IO_REQUEST& request, Cdb cdb)
{
    const SC_DIRECTION direction = IsRead(request) ? SC_DIRECTION::kRead : SC_DIRECTION::kWrite;
    SCSI_REQUEST scsi = MakeRequest(cdb, direction, /*timeout=*/0, request.data, request.data_size);
    const SC_RESULT result = _SC_SendAndTraceSCSI(context, scsi);
    request.transport_result = static_cast<std::uint32_t>(scsi.transport_result);
    const bool completed = scsi.scsi_status == kScsiStatusGood && scsi.command_status == kCommandCompleted;
    return completed ? result : SC_RESULT::kFailure;
}

SC_RESULT TransferDirectly(DEVICE_CONTEXT& context, IO_REQUEST& request)
{
    return Transfer(context, request,
                    BlockCdb{.opcode = IsRead(request) ? Opcode::kRead16 : Opcode::kWrite16,
                             .lba = request.lba,
                             .block_count = BlockCount(request)});
}

SC_RESULT TransferThroughController(DEVICE_CONTEXT& context, IO_REQUEST& request)
{
    // The LBA and the count outgrow their BMIC fields: what is left of each goes into the extra value.
    constexpr int kIndexBits = std::numeric_limits<std::uint32_t>::digits;
    constexpr int kLengthBits = std::numeric_limits<std::uint16_t>::digits;
    const std::uint32_t blocks = BlockCount(request);
    const BmicCdb cdb = MakeBmicCdb({.direction = request.direction,
                                     .command = IsRead(request) ? kBmicReadBlocks : kBmicWriteBlocks,
                                     .index = static_cast<std::uint32_t>(request.lba),
                                     .drive_index = boost::endian::load_little_u16(context.address.lun.data()),
                                     .transfer_length = blocks,
                                     .extra = (request.lba >> kIndexBits) << kLengthBits | blocks >> kLengthBits});
    context.address = {.prefix = context.address.prefix, .flags = SC_PROTOCOL_ADDRESS::kTakesCommands};
    return Transfer(context, request, cdb);
}

}  // namespace

SC_CAN_EXECUTE SC_CanExecuteIORequest(const DeviceDescriptor* descriptor)
{
    return descriptor ? SC_CAN_EXECUTE::kYes : SC_CAN_EXECUTE::kNoDescriptor;
}

SC_RESULT SC_ExecuteIORequest(const DeviceDescriptor* descriptor, IO_REQUEST* request)
{
    if (!request || request->block_size == 0) return SC_RESULT::kFailure;
    DeviceSession device(descriptor);
    DEVICE_CONTEXT& context = device.context;
    if (!TakesCommands(context) || !device.Open(request->transport_result)) return SC_RESULT::kFailure;

    const bool logical = context.address.flags & SC_PROTOCOL_ADDRESS::kLogical;
    const bool physical = context.address.flags & SC_PROTOCOL_ADDRESS::kPhysical;
    if (logical && context.protocol == SC_PROTOCOL::kForeignBmicOnly)
        return TransferThroughController(context, *request);
    return logical || physical ? TransferDirectly(context, *request) : SC_RESULT::kFailure;
}
