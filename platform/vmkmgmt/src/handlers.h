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
inline wire::ByteSpan BytesOf(std::string_view text) { return wire::View(text.data(), text.size()).bytes(); }

/// The element of a map, or null.
template <class Map>
auto* Find(Map& map, std::size_t number)
{
    const auto key = static_cast<typename Map::key_type>(number);
    const auto found = map.find(key);
    return found != map.end() && key == number ? &found->second : nullptr;
}

inline bool Contains(const Numbers& numbers, std::uint16_t number) { return std::ranges::count(numbers, number) != 0; }

inline Numbers Without(Numbers numbers, const Numbers& others)
{
    std::erase_if(numbers, [&](std::uint16_t number) { return Contains(others, number); });
    return numbers;
}

inline bool SitsIn(const Device& device, const Enclosure& enclosure)
{
    const Path& own = device.paths.at(0);
    return own.connector == enclosure.paths.at(0).connector && own.box == enclosure.paths.at(0).box;
}

/// The first path that has not failed; 0 when all have.
inline std::uint8_t ActivePath(const std::vector<Path>& paths)
{
    return static_cast<std::uint8_t>((std::ranges::find(paths, false, &Path::failed) - paths.begin()) % paths.size());
}

inline std::string ConnectorName(std::size_t connector) { return "CN" + std::to_string(connector); }

/// Those that a 32-bit field cannot hold stand in its 64-bit twin.
inline std::uint32_t Saturated(std::uint64_t blocks)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks, wire::kSee64BitField));
}

/// Numbers from 384 on are dropped.
wire::DeviceMap MapOf(const Numbers& devices);

Settings FactorySettings(Kind kind);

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

// bmic/controller.cpp
Handler IdentifyController, SenseFeaturePages, SenseControllerParameters, SenseExpansionAbility, NextEvent;

// bmic/board.cpp
Handler SensePowerMode, SenseSensors, SenseManufacturingData, SenseOutOfBand, SenseFirmwareActivation;
Handler SetOutOfBand, SetTime;

// bmic/cache.cpp
Handler SenseCache, SenseBackupPower;

// bmic/encryption.cpp
Handler SenseEncryption, SetEncryption;

// bmic/managed_sed.cpp
Handler SenseManagedSed, SetManagedSed;
/// Takes the drives and spares of a logical drive into ownership, and marks it. False when one of them is not fit.
bool EncryptWithSeds(Controller& controller, LogicalDrive& volume);

// bmic/topology.cpp
Handler SenseSubsystemParameters, SenseConnectorDiscovery, SenseBusParameters, IdentifyPhysicalDrive;

// bmic/drive_commands.cpp
Handler SenseLeds, SetLeds, SenseEraseStatus, SenseMnpStatistics, ResetMnpStatistics, SenseDriveOemData;
Handler RequeryDevice, RefreshSecurityStatus, DisableDrive;

// bmic/configuration.cpp
Handler IdentifyLogicalDrive, SenseConfiguration, SenseOriginalConfiguration, SenseMirrorPairs;

// bmic/configuration_writes.cpp
Handler SetConfiguration, ChangeConfiguration, LabelLogicalDrive, ClearConfiguration;
bool CarriesConfiguration(const Command& command);
/// The 32-bit size, the blocks per drive and the count of redundant drives are the controller's to work out.
Layout LayoutIn(const wire::LOGICAL_DRIVE_CONFIG& config);
Numbers NumbersOf(const wire::DeviceMap& map);
/// Objects with "logical drive N" and the flaw.
Reply ObjectTo(const Command& command, const std::string& flaw);

// bmic/split_mirror.cpp
Handler JoinSplitMirror;

// bmic/setting_writes.cpp
Handler SetControllerParameters, SetCache, SetSurfaceDelay, SetMnpDelay, SetPowerMode;
/// Logs the current and the next power mode.
void LogPowerMode(Controller& controller);
/// Parts a logical drive from its LU cache, or an LU cache from its logical drive. A cache that goes with dirty lines
/// leaves its logical drive without its data.
void Unpair(Controller& controller, std::uint16_t logical_drive);

// bmic/status.cpp
Handler SenseLogicalDriveStatus, SenseSurfaceStatus, SenseMnpStatus, EnableLogicalDrive;

}  // namespace sim
