// SMP requests travel as a CSMI pass-through buffer inside a BMIC write.
#include <algorithm>

#include "sysc_cdb.h"
#include "sysc_host.h"
#include "syscore/memory.h"

using namespace syscore;
using boost::endian::little_uint32_t;

namespace {

constexpr std::uint8_t kBmicCsmiPassThrough = 0x68;
// This code goes out twice in one request, in the CSMI header and as the index of the CDB, so both
// places take it from here.
constexpr std::uint32_t kCsmiSmpControlCode = 23;
constexpr std::uint32_t kCsmiTimeout = 60;
constexpr std::uint32_t kCommandTimeout = 30;
constexpr std::uint32_t kFrameDataSize = 1016;

struct CsmiHeader {
    little_uint32_t header_length;
    std::array<std::uint8_t, 8> signature;
    little_uint32_t timeout;
    little_uint32_t control_code;
    little_uint32_t return_code;
    little_uint32_t payload_length;
};

struct SmpFrame {
    std::uint8_t frame_type;
    std::uint8_t function;
    std::uint8_t byte_2;  ///< In a response, the function result.
    std::uint8_t byte_3;
    std::array<std::uint8_t, kFrameDataSize> data;
};

// One block serves both directions, so the order and size of its fields are the wire format. Each
// frame takes 4 + 1016 = 1020 bytes, and 28 + 4 + 8 + 4 + 1020 + 4 + 4 + 1020 = 2092 leaves no
// room for padding.
struct CsmiSmpBuffer {
    CsmiHeader header;
    std::uint8_t phy_identifier;
    std::uint8_t port_identifier;
    std::uint8_t connection_rate;
    std::uint8_t reserved;
    std::array<std::uint8_t, 8> destination_sas_address;
    little_uint32_t request_length;
    SmpFrame request;
    std::array<std::uint8_t, 4> connection_status;
    little_uint32_t response_length;
    SmpFrame response;
};
static_assert(sizeof(CsmiHeader) == 28 && sizeof(CsmiSmpBuffer) == 2092);

void Fill(CsmiSmpBuffer& buffer, const SMP_REQUEST& smp)
{
    // The payload length counts what follows the header: 2092 - 28 = 2064 bytes. Fields not named
    // here become zero.
    buffer.header = {.header_length = sizeof(CsmiHeader),
                     .timeout = kCsmiTimeout,
                     .control_code = kCsmiSmpControlCode,
                     .payload_length = sizeof(CsmiSmpBuffer) - sizeof(CsmiHeader)};
    buffer.phy_identifier = smp.phy_identifier;
    buffer.port_identifier = smp.port_identifier;
    buffer.destination_sas_address = smp.destination_sas_address;
    buffer.request_length = smp.request_length;
    // Only the four leading bytes are given, so this assignment also zeroes the data array. The
    // copy below has to come after it.
    buffer.request = {smp.frame_type, smp.function, smp.request_byte_2, smp.request_byte_3};
    if (const auto* data = static_cast<const std::uint8_t*>(smp.request_data)) {
        std::copy_n(data, std::min(smp.request_length, kFrameDataSize), buffer.request.data.begin());
    }
}

// The frame type and function of the request are replaced by those of the response. The caller's
// response_size bounds the copy: 64 takes the first 64 bytes, 4096 takes the 1016 that a frame
// holds, and a null response_data skips it.
void TakeResponse(const SmpFrame& response, SMP_REQUEST& smp)
{
    smp.frame_type = response.frame_type;
    smp.function = response.function;
    smp.function_result = response.byte_2;
    smp.response_byte_3 = response.byte_3;
    if (auto* data = static_cast<std::uint8_t*>(smp.response_data)) {
        std::copy_n(response.data.begin(), std::min(smp.response_size, kFrameDataSize), data);
    }
}

}  // namespace

SC_RESULT _SC_SendSMPCommand(const DEVICE_CONTEXT* context)
{
    SMP_REQUEST& smp = *context->request.smp;
    const auto buffer = Allocate<CsmiSmpBuffer>();
    if (!buffer) return SC_RESULT::kFailure;
    Fill(*buffer, smp);

    BmicCdb cdb{.opcode = Opcode::kBmicWrite,
                .index = kCsmiSmpControlCode,
                .command = kBmicCsmiPassThrough,
                .transfer_length = sizeof *buffer};
    SenseBuffer sense{};
    SCSI_REQUEST scsi = MakeRequest(cdb, SC_DIRECTION::kBoth, kCommandTimeout, buffer.get(), sizeof *buffer);
    scsi.sense_data = sense.data();
    scsi.sense_data_size = sense.size();

    // The copy keeps the address and node name but leads to the local SCSI request, while the
    // caller's context still leads to its SMP request.
    DEVICE_CONTEXT scsi_context = *context;
    scsi_context.request.scsi = &scsi;
    // The request has no SCSI status for the caller to judge, and the blank response of a refused command would read
    // as "function accepted".
    if (_SC_SendSCSICommand(&scsi_context) != SC_RESULT::kSuccess || scsi.scsi_status != kScsiStatusGood) {
        return SC_RESULT::kFailure;
    }
    TakeResponse(buffer->response, smp);
    return SC_RESULT::kSuccess;
}
