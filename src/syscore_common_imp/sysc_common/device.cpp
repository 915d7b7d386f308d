#include "sysc_common/device.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "sysc_cdb.h"
#include "sysc_info.h"
#include "syscore/debug.h"

namespace syscore {
namespace {

constexpr std::size_t kTracedSenseLength = 14;

/// Copies as much of a record as fits. False when there is no such record.
bool CopyRecord(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type, void* destination, std::size_t size)
{
    const auto record = FindRecord(descriptor, type);
    if (record) std::memcpy(destination, record->data(), std::min(record->size(), size));
    return record.has_value();
}

bool _SC_DecodeDeviceNode(const DeviceDescriptor* descriptor, DEVICE_CONTEXT& context)
{
    return CopyRecord(descriptor, kDevicePropertyNode, context.node_name.data(), context.node_name.size() - 1);
}

/// The first `N` bytes, with zeros for those beyond `size`.
template <std::size_t N>
std::array<std::uint8_t, N> Padded(const std::uint8_t* bytes, std::size_t size)
{
    std::array<std::uint8_t, N> padded{};
    if (bytes) std::copy_n(bytes, std::min(size, N), padded.begin());
    return padded;
}

void Trace(SC_PROTOCOL protocol, const SCSI_REQUEST& request, SC_RESULT result)
{
    const bool carried = result == SC_RESULT::kSuccess;
    const auto c = Padded<kMaxCdbLength>(request.cdb, request.cdb_length);
    const auto s = Padded<kTracedSenseLength>(request.sense_data, request.sense_data_size);
    // clang-format off
    SC_DebugLog(carried && request.scsi_status == kScsiStatusGood ? kLogTrace : kLogError, kLogNoMask,
        "SCSI(%u,%u[%u],%u):%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X"
        " => %s/%02X/%04X/%d/(%u/%u):%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X\n",
        static_cast<unsigned>(protocol), static_cast<unsigned>(request.direction), request.data_size, request.cdb_length,
        c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15],
        carried ? "OK" : "FAILED", request.scsi_status, request.command_status, request.transport_result,
        request.sense_data_size, request.sense_length,
        s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13]);
    // clang-format on
}

}  // namespace

bool _SC_DecodeProtocolInfo(const DeviceDescriptor* descriptor, DEVICE_CONTEXT& context)
{
    return CopyRecord(descriptor, kDevicePropertyProtocol, &context.protocol, sizeof context.protocol) &&
           CopyRecord(descriptor, kDevicePropertyProtocolAddress, &context.address, sizeof context.address);
}

DeviceSession::DeviceSession(const DeviceDescriptor* descriptor)
    : decoded_(_SC_DecodeProtocolInfo(descriptor, context) && _SC_DecodeDeviceNode(descriptor, context))
{
    context.descriptor = descriptor;
}

DeviceSession::~DeviceSession()
{
    if (open_) _SC_CloseDeviceNode(context.node_handle);
}

std::int32_t DeviceSession::OpenNode()
{
    const std::int32_t result = _SC_OpenDeviceNode(context.node_name.data(), &context.node_handle, O_RDWR);
    open_ = result == 0;
    return result;
}

SC_RESULT _SC_SendAndTraceSCSI(DEVICE_CONTEXT& context, SCSI_REQUEST& request)
{
    // The trace shows the sense data even when the caller has no use for it.
    SenseBuffer lent_sense{};
    const bool lend = !request.sense_data;
    if (lend) {
        request.sense_data = lent_sense.data();
        request.sense_data_size = lent_sense.size();
    }
    request.sense_length = request.sense_data_size;

    context.request.scsi = &request;
    const SC_RESULT result = _SC_SendSCSICommand(&context);
    Trace(context.protocol, request, result);

    if (lend) {
        request.sense_data = nullptr;
        request.sense_data_size = 0;
    }
    return result;
}

}  // namespace syscore
