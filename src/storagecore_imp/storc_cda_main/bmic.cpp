#include "storc_cda_main/bmic.h"

#include "storc_cda_main/cda.h"
#include "syscore/commands.h"
#include "syscore/debug.h"

namespace {

struct SenseData {
    static constexpr wire::Bits<0, 0, 7> response_code{};
};

struct FixedSense {
    static constexpr std::uint8_t kCurrent = 0x70;
    static constexpr std::uint8_t kDeferred = 0x71;
    static constexpr wire::Bits<2, 0, 4> sense_key{};
    static constexpr wire::U8<12> asc{};
    static constexpr wire::U8<13> ascq{};
};

struct DescriptorSense {
    static constexpr std::uint8_t kCurrent = 0x72;
    static constexpr std::uint8_t kDeferred = 0x73;
    static constexpr wire::Bits<1, 0, 4> sense_key{};
    static constexpr wire::U8<2> asc{};
    static constexpr wire::U8<3> ascq{};
};

template <class Format>
void DecodeIf(wire::View sense, BMIC_SENSE_RESULT& result)
{
    const std::uint8_t code = sense.get(SenseData::response_code);
    if (code != Format::kCurrent && code != Format::kDeferred) return;
    result.sense_key = sense.get(Format::sense_key);
    result.asc = sense.get(Format::asc);
    result.ascq = sense.get(Format::ascq);
}

BMIC_REQUEST MakeRequest(SC_DIRECTION direction, const BmicCommand& command, const void* buffer, std::uint32_t size,
                         std::uint32_t timeout = kDefaultTimeout)
{
    return {.direction = direction,
            .timeout = timeout,
            .command = ToUnderlying(command.command),
            .index = command.index,
            .drive_index = command.drive,
            .data = const_cast<void*>(buffer),
            .data_size = size,
            .extra = command.extra};
}

bool Execute(const DeviceDescriptor* controller, BMIC_REQUEST request)
{
    return SC_ExecuteBMICCommand(controller, &request) == SC_RESULT::kSuccess &&
           request.scsi_status != kScsiStatusCheckCondition;
}

bool ExecuteWithSense(const DeviceDescriptor* controller, BMIC_REQUEST request, BMIC_SENSE_RESULT* result)
{
    wire::Record<kMaxSenseLength> sense;
    request.sense_data = sense.data();
    request.sense_data_size = sense.size();
    const bool carried = SC_ExecuteBMICCommand(controller, &request) == SC_RESULT::kSuccess;
    __SA_DecodeBMICSenseData(&request, result);
    return carried;
}

}  // namespace

bool _SA_BMICHelperReadBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                              std::uint16_t drive, void* buffer, std::uint32_t size)
{
    return _SA_BMICHelperReadBufferEx(controller, command, index, drive, 0, buffer, size);
}

bool _SA_BMICHelperReadBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                std::uint16_t drive, std::uint64_t extra, void* buffer, std::uint32_t size)
{
    return Execute(controller, MakeRequest(SC_DIRECTION::kRead, {command, index, drive, extra}, buffer, size));
}

bool _SA_BMICHelperWriteBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                               std::uint16_t drive, const void* buffer, std::uint32_t size)
{
    return _SA_BMICHelperWriteBufferEx(controller, command, index, drive, 0, buffer, size);
}

bool _SA_BMICHelperWriteBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                 std::uint16_t drive, std::uint64_t extra, const void* buffer, std::uint32_t size)
{
    return Execute(controller, MakeRequest(SC_DIRECTION::kWrite, {command, index, drive, extra}, buffer, size));
}

bool _SA_BMICHelperNoneBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                              std::uint16_t drive, std::uint32_t timeout)
{
    return _SA_BMICHelperNoneBufferEx(controller, command, index, drive, 0, timeout);
}

bool _SA_BMICHelperNoneBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                std::uint16_t drive, std::uint64_t extra, std::uint32_t timeout)
{
    return Execute(controller, MakeRequest(SC_DIRECTION::kNone, {command, index, drive, extra}, nullptr, 0, timeout));
}

bool _SA_BMICHelperReadWriteBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                   std::uint16_t drive, void* buffer, std::uint32_t size, std::uint32_t timeout)
{
    return Execute(controller, MakeRequest(SC_DIRECTION::kBoth, {command, index, drive}, buffer, size, timeout));
}

bool _SA_BMICHelperReadBufferWithSense(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                       std::uint16_t drive, void* buffer, std::uint32_t size, BMIC_SENSE_RESULT* result)
{
    return ExecuteWithSense(controller, MakeRequest(SC_DIRECTION::kRead, {command, index, drive}, buffer, size),
                            result);
}

bool _SA_BMICHelperWriteBufferWithSense(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                        std::uint16_t drive, const void* buffer, std::uint32_t size,
                                        BMIC_SENSE_RESULT* result)
{
    return ExecuteWithSense(controller, MakeRequest(SC_DIRECTION::kWrite, {command, index, drive}, buffer, size),
                            result);
}

void __SA_DecodeBMICSenseData(const BMIC_REQUEST* bmic_request, BMIC_SENSE_RESULT* result)
{
    if (!bmic_request || !result) return;
    *result = {.scsi_status = bmic_request->scsi_status,
               .command_status = bmic_request->command_status,
               .transport_result = static_cast<std::uint32_t>(bmic_request->transport_result)};

    const wire::View sense(bmic_request->sense_data, bmic_request->sense_data_size);
    if (!SA_ASSERT(sense.holds(FixedSense::ascq), "bmic_request->sense_data_size > 13", "Sense buffer to small"))
        return;
    DecodeIf<FixedSense>(sense, *result);
    DecodeIf<DescriptorSense>(sense, *result);
}

bool BmicRead(PCDA cda, const BmicCommand& command, wire::MutableView reply)
{
    std::ranges::fill(reply.bytes(), 0);
    const bool read =
        cda && _SA_BMICHelperReadBufferEx(cda->descriptor.get(), command.command, command.index, command.drive,
                                          command.extra, reply.data(), static_cast<std::uint32_t>(reply.size()));
    if (!read) std::ranges::fill(reply.bytes(), 0);
    return read;
}

bool BmicWrite(PCDA cda, const BmicCommand& command, wire::View data)
{
    return cda && _SA_BMICHelperWriteBufferEx(cda->descriptor.get(), command.command, command.index, command.drive,
                                              command.extra, data.data(), static_cast<std::uint32_t>(data.size()));
}

bool BmicSend(PCDA cda, const BmicCommand& command, std::uint32_t timeout)
{
    return cda && _SA_BMICHelperNoneBufferEx(cda->descriptor.get(), command.command, command.index, command.drive,
                                             command.extra, timeout);
}
