// Talks to the library in literal bytes, so that no mistake can cancel out between it and the system core.
#pragma once

#include <gmock/gmock.h>

#include <cstring>

#include "sim/incidents.h"
#include "support/simulated_machine.h"
#include "unconfirmed_values.h"
#include "vmkmgmt.h"

namespace raw {

using sim::Bytes;

inline void Put(Bytes& bytes, std::size_t offset, const void* source, std::size_t size)
{
    // Checks the last byte with at, then steps back to the first, so a write past the end throws
    // before anything is copied. With offset 4 and size 12, index 15 is checked and bytes 4 to 15
    // are written. The size must be at least 1.
    std::memcpy(&bytes.at(offset + size - 1) + 1 - size, source, size);
}

struct Answer {
    int result = 0;
    std::int32_t driver_status = 0;
    Bytes record = Bytes(86);
    Bytes data;

    // A command can fail at three levels: the call itself, the driver, or the device, whose status
    // is byte 28 of the record.
    bool Good() const { return result == 0 && driver_status == 0 && record[28] == 0; }
    Bytes Slice(std::size_t offset, std::size_t size) const { return {&data.at(offset), &data.at(offset) + size}; }
    std::string Text(std::size_t offset, std::size_t size) const { return {&data.at(offset), &data.at(offset) + size}; }
    std::uint64_t Number(std::size_t offset, std::size_t size = 1) const
    {
        // Starting from zero clears the bytes that a short field leaves out. The size may be at
        // most 8, and the low byte comes first: 02 01 gives 0x0102.
        std::uint64_t value = 0;
        std::memcpy(&value, &data.at(offset), size);
        return value;
    }
};

// Opens an API for as long as the object lives. It can't be copied, since two owners would close
// the same handle twice.
class Handle {
public:
    explicit Handle(std::string_view api = "smartpqi.api", std::string_view vendor = unconfirmed::kDriverVendor)
    {
        // Each name has 32 bytes, from 4 and from 36, and the zeros already there end it.
        Bytes signature(80);
        signature[3] = 1;
        Put(signature, 4, api.data(), api.size());
        Put(signature, 36, vendor.data(), vendor.size());
        signature[68] = 5;
        signature[72] = 1;
        result = vmk_MgmtUserInit(signature.data(), 0, &handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle) vmk_MgmtUserDestroy(handle);
    }

    vmk_MgmtUserHandle handle = nullptr;
    int result;
};

/// Sends a command to controller 0 of smartpqi. `data` is both what is sent and the room for the reply.
inline Answer Send(const Bytes& cdb, Bytes data, const Bytes& lun = Bytes(8), const char* api = "smartpqi.api")
{
    Answer answer{.data = std::move(data)};
    // Taken after the move, since the record must point at the buffer that the caller gets back.
    // Returning the answer keeps that buffer in place.
    const void* address = answer.data.data();
    const auto length = static_cast<std::uint16_t>(answer.data.size());
    Put(answer.record, 0, lun.data(), 8);
    answer.record[8] = static_cast<std::uint8_t>(cdb.size());
    // Only 0x27 and 0x8A send data; a test that uses another write command has to add it here.
    answer.record[9] = cdb[0] == 0x27 || cdb[0] == 0x8A ? 0x60 : 0xA0;
    Put(answer.record, 12, cdb.data(), cdb.size());
    Put(answer.record, 76, &length, 2);
    Put(answer.record, 78, &address, 8);
    std::uint32_t controller = 0;
    answer.result = vmk_MgmtUserCallbackInvokeInt(Handle(api).handle, 0, 0x12, 3, &controller, answer.record.data(),
                                                  &answer.driver_status);
    return answer;
}

inline Answer Read(std::uint8_t command, std::uint8_t drive = 0, const char* api = "smartpqi.api")
{
    return Send({0x26, drive, 0, 0, 0, 0, command, 0, 0, 0}, Bytes(4096), Bytes(8), api);
}

// The number is split over bytes 2 and 9 of the command: drive 300 is 1 × 256 + 44, so low is 44
// and high is 1.
inline Answer IdentifyDevice(std::uint8_t low, std::uint8_t high = 0)
{
    return Send({0x26, 0, low, 0, 0, 0, 0x15, 0, 0, high}, Bytes(3072));
}

/// The default machine, with `modern` as the controller that Send reaches.
class Simulator : public support::SimulatedMachineTest {
protected:
    const sim::Remote modern{1};
};

}  // namespace raw
