// ATA commands, carried in ATA PASS-THROUGH (16), and the registers that come back in the sense data.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "sysc_cdb.h"
#include "sysc_common/device.h"
#include "syscore/debug.h"

using namespace syscore;

namespace {

enum AtaProtocol : std::uint8_t { kNonData = 3, kPioDataIn = 4, kPioDataOut = 5 };

constexpr std::uint8_t kExtended = 0x01;         // 48-bit registers
constexpr std::uint8_t kReturnRegisters = 0x20;  // also after a command that succeeded
constexpr std::uint8_t kFromDevice = 0x08;
constexpr std::uint8_t kLengthInSectorCount = 0x06;

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint8_t kAtaStatusError = 0x01;
constexpr std::uint32_t kUnsupportedProtocol = static_cast<std::uint32_t>(-1);

enum ResponseCode : std::uint8_t {
    kNoSense = 0,
    kFixedCurrent = 0x70,
    kFixedDeferred = 0x71,
    kDescriptorCurrent = 0x72,
    kDescriptorDeferred = 0x73,
};

struct FixedSense {
    static constexpr std::uint8_t kLengthWithLba = 4;

    std::array<std::uint8_t, 3> header;
    std::uint8_t error;
    std::uint8_t status;
    std::uint8_t device;
    std::uint8_t count_7_0;
    std::uint8_t additional_length;
    std::uint8_t lba_47_40;
    std::uint8_t lba_23_16;
    std::uint8_t lba_15_8;
    std::uint8_t lba_7_0;
};

struct DescriptorSense {
    static constexpr std::uint8_t kAtaReturnCode = 9;
    static constexpr std::uint8_t kAtaReturnLength = 12;

    std::array<std::uint8_t, 7> header;
    std::uint8_t additional_length;
    std::uint8_t descriptor_code;
    std::uint8_t descriptor_length;
    std::uint8_t extend;
    ATA_RETURNED_REGISTERS registers;

    bool HasRegisters() const
    {
        return additional_length != 0 && descriptor_code == kAtaReturnCode && descriptor_length == kAtaReturnLength;
    }
};
static_assert(sizeof(DescriptorSense) == 22);

template <typename Format>
Format ReadAs(const SenseBuffer& sense)
{
    static_assert(sizeof(Format) <= sizeof sense);
    Format format;
    std::memcpy(&format, sense.data(), sizeof format);
    return format;
}

ATA_RETURNED_REGISTERS RegistersOf(const FixedSense& sense)
{
    ATA_RETURNED_REGISTERS registers{
        .error = sense.error, .count_7_0 = sense.count_7_0, .device = sense.device, .status = sense.status};
    if (sense.additional_length >= FixedSense::kLengthWithLba) {
        registers.lba_47_40 = sense.lba_47_40;
        registers.lba_23_16 = sense.lba_23_16;
        registers.lba_15_8 = sense.lba_15_8;
        registers.lba_7_0 = sense.lba_7_0;
    }
    return registers;
}

/// Nothing unless the first `length` bytes of the sense data reach at least to the ATA status.
std::optional<ATA_RETURNED_REGISTERS> DecodeRegisters(const SenseBuffer& sense, std::size_t length)
{
    switch (sense.front()) {
        case kFixedCurrent:
        case kFixedDeferred:
            if (length <= offsetof(FixedSense, status)) return std::nullopt;
            return RegistersOf(ReadAs<FixedSense>(sense));
        case kDescriptorCurrent:
        case kDescriptorDeferred: {
            const auto descriptor = ReadAs<DescriptorSense>(sense);
            if (length < sizeof descriptor || !descriptor.HasRegisters()) return std::nullopt;
            return descriptor.registers;
        }
        default: return std::nullopt;
    }
}

bool CarriesAta(SC_PROTOCOL protocol)
{
    return protocol <= SC_PROTOCOL::kForeign3 || protocol == SC_PROTOCOL::kNhpsa || protocol == SC_PROTOCOL::kSmartPqi;
}

AtaProtocol ProtocolFor(SC_DIRECTION direction)
{
    if (direction == SC_DIRECTION::kRead) return kPioDataIn;
    return direction == SC_DIRECTION::kWrite || direction == SC_DIRECTION::kBoth ? kPioDataOut : kNonData;
}

AtaPassThroughCdb MakeAtaCdb(const ATA_REQUEST& request)
{
    const ATA_REGISTERS& previous = request.previous;
    const ATA_REGISTERS& current = request.current;
    const AtaProtocol protocol = ProtocolFor(request.direction);
    const std::uint32_t sectors = request.data_size / kSectorSize;
    return {
        .opcode = Opcode::kAtaPassThrough16,
        .protocol = static_cast<std::uint8_t>(protocol << 1 | kExtended),
        .transfer = static_cast<std::uint8_t>(kReturnRegisters | kLengthInSectorCount |
                                              (protocol == kPioDataIn ? kFromDevice : 0)),
        .features = {previous.features, current.features},
        .count = {previous.count ? previous.count : static_cast<std::uint8_t>(sectors >> CHAR_BIT),
                  current.count ? current.count : static_cast<std::uint8_t>(sectors)},
        .lba_low = {previous.lba_low, current.lba_low},
        .lba_mid = {previous.lba_mid, current.lba_mid},
        .lba_high = {previous.lba_high, current.lba_high},
        .device = current.device,
        .command = current.command,
    };
}

}  // namespace

SC_CAN_EXECUTE SC_CanExecuteATACommand(const DeviceDescriptor* descriptor)
{
    using enum SC_CAN_EXECUTE;
    if (!descriptor) return kNoDescriptor;
    DEVICE_CONTEXT context{};
    if (!_SC_DecodeProtocolInfo(descriptor, context)) {
        SC_LOG_ERROR("Unable to obtain protocol info.\n");
        return kNo;
    }
    return TakesCommands(context) ? kYes : kNo;
}

SC_RESULT SC_ExecuteATACommand(const DeviceDescriptor* descriptor, ATA_REQUEST* request)
{
    DeviceSession device(descriptor);
    if (!request || !device.Open(request->transport_result)) return SC_RESULT::kFailure;
    if (!CarriesAta(device.context.protocol)) {
        request->transport_result = kUnsupportedProtocol;
        return SC_RESULT::kFailure;
    }

    AtaPassThroughCdb cdb = MakeAtaCdb(*request);
    SenseBuffer sense{};
    SCSI_REQUEST scsi = MakeRequest(cdb, request->direction, request->timeout, request->data, request->data_size);
    scsi.sense_data = sense.data();
    scsi.sense_data_size = sense.size();
    const SC_RESULT result = SendFor(*request, device.context, scsi);

    if (request->sense_data) {
        std::copy_n(sense.begin(), std::min(request->sense_data_size, kMaxSenseLength), request->sense_data);
    }
    request->sense_response_code = sense.front();
    request->returned = DecodeRegisters(sense, sense.size()).value_or(ATA_RETURNED_REGISTERS{});
    return result;
}

bool CheckATAPassthroughSenseData(const std::uint8_t* sense, std::int32_t length)
{
    if (!sense || length <= 0) return false;
    SenseBuffer padded{};
    const std::size_t size = std::min<std::size_t>(length, padded.size());
    std::copy_n(sense, size, padded.begin());
    if (padded.front() == kNoSense) return true;
    const auto registers = DecodeRegisters(padded, size);
    return registers && !(registers->status & kAtaStatusError);
}
