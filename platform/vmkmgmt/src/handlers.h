// What the simulated firmware does with a command. To teach it another: write a handler, declare it here, and give it a
// row in dispatch.cpp.
#pragma once

#include <algorithm>

#include "sim/control.h"
#include "wire/record.h"

namespace sim {

/// The outcome of a command; by default, success without data. The driver cuts the data to the caller's buffer.
struct Reply {
    Reply() = default;
    Reply(Bytes bytes) : data(std::move(bytes)) {}
    Reply(Fault fault) : outcome(std::move(fault)) {}
    template <std::size_t N>
    Reply(const wire::Record<N>& record) : data(record.bytes.begin(), record.bytes.end())
    {
    }

    Bytes data;
    Fault outcome;
    std::string objection;
};

/// CHECK CONDITION for a request that the controller does not know or cannot follow.
Reply Refuse();
/// Refuses a request that no correct caller sends. A test fails on it.
Reply Object(std::string objection);

inline wire::View ViewOf(const Bytes& bytes) { return wire::ByteSpan(bytes); }
inline wire::MutableView ViewOf(Bytes& bytes) { return wire::MutableByteSpan(bytes); }

/// The element of a map, or null.
template <class Map>
auto* Find(Map& map, std::size_t number)
{
    const auto key = static_cast<typename Map::key_type>(number);
    const auto found = map.find(key);
    return found != map.end() && key == number ? &found->second : nullptr;
}

inline bool Contains(const Numbers& numbers, std::uint16_t number) { return std::ranges::count(numbers, number) != 0; }

/// Most significant byte first, as world-wide names travel.
std::array<std::uint8_t, 8> NameBytes(std::uint64_t name);

/// Fills in what the LUN address and the CDB say: code, target, drive, index and direction.
void Decode(wire::View lun, Command& command);
/// The drive field of a BMIC command as it was sent, for the commands where Command::drive is something else.
std::uint16_t DriveField(const Command& command);
Reply Dispatch(Controller& controller, const Command& command);

using Handler = Reply(Controller&, const Command&);

// reports.cpp
Handler ReportLogicalLuns, ReportPhysicalLuns;
void DecodeLun(wire::View lun, Command& command);

// scsi.cpp
Handler TestUnitReady, Inquiry, StartStopUnit, ReadBlocks, WriteBlocks;

// tunnels.cpp
Handler AtaPassThrough, SmpPassThrough;

}  // namespace sim
