// Sending BMIC commands to a controller. Nothing here locks or logs.
#pragma once

#include "storagecore/types.h"
#include "syscore/descriptor.h"
#include "syscore/memory.h"
#include "syscore/requests.h"
#include "wire/commands.h"
#include "wire/record.h"

struct BMIC_SENSE_RESULT {
    std::uint8_t scsi_status = 0;
    std::uint16_t command_status = 0;
    std::uint32_t transport_result = 0;
    std::uint8_t sense_key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
};

/// Leaves the timeout to the driver.
inline constexpr std::uint32_t kDefaultTimeout = 0;

// True when the command was carried and not answered with CHECK CONDITION. Any other SCSI status counts as success.
bool _SA_BMICHelperReadBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                              std::uint16_t drive, void* buffer, std::uint32_t size);
bool _SA_BMICHelperReadBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                std::uint16_t drive, std::uint64_t extra, void* buffer, std::uint32_t size);
bool _SA_BMICHelperWriteBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                               std::uint16_t drive, const void* buffer, std::uint32_t size);
bool _SA_BMICHelperWriteBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                 std::uint16_t drive, std::uint64_t extra, const void* buffer, std::uint32_t size);
bool _SA_BMICHelperNoneBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                              std::uint16_t drive, std::uint32_t timeout = kDefaultTimeout);
bool _SA_BMICHelperNoneBufferEx(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                std::uint16_t drive, std::uint64_t extra, std::uint32_t timeout = kDefaultTimeout);
bool _SA_BMICHelperReadWriteBuffer(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                   std::uint16_t drive, void* buffer, std::uint32_t size,
                                   std::uint32_t timeout = kDefaultTimeout);

// True when the command was carried, whatever the controller answered. `result` may be null.
bool _SA_BMICHelperReadBufferWithSense(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                       std::uint16_t drive, void* buffer, std::uint32_t size,
                                       BMIC_SENSE_RESULT* result);
bool _SA_BMICHelperWriteBufferWithSense(const DeviceDescriptor* controller, wire::Bmic command, std::uint32_t index,
                                        std::uint16_t drive, const void* buffer, std::uint32_t size,
                                        BMIC_SENSE_RESULT* result);

/// Understands sense data in the fixed and in the descriptor format.
void __SA_DecodeBMICSenseData(const BMIC_REQUEST* bmic_request, BMIC_SENSE_RESULT* result);

/// A command with its arguments, for the short forms below. They succeed as the plain helpers do, and fail on a null
/// data area: `BmicRead(cda, {Bmic::kSenseConfiguration, 0, number}, config.view())`.
struct BmicCommand {
    wire::Bmic command;
    std::uint32_t index = 0;
    std::uint16_t drive = 0;
    std::uint64_t extra = 0;
};

/// Zeroes `reply` first, and again when the read fails.
bool BmicRead(PCDA cda, const BmicCommand& command, wire::MutableView reply);
bool BmicWrite(PCDA cda, const BmicCommand& command, wire::View data);
bool BmicSend(PCDA cda, const BmicCommand& command, std::uint32_t timeout = kDefaultTimeout);

/// A reply whose length the controller decides. It is false and empty when it could not be read.
class Reply : public syscore::OwnedArray<std::uint8_t> {
public:
    using OwnedArray::OwnedArray;
    wire::MutableView view() const { return {data(), size()}; }
};
