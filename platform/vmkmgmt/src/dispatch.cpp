/*
 * Turns a raw command into a handler call. Decode runs first and fills in the target, code,
 * direction, index and subject from the LUN and CDB; Dispatch then looks the code up in the read
 * or the write table and calls the handler found there. The remaining functions help handlers
 * build sense data, names and device maps. To support a new command, add a row to the right table,
 * and a case in SubjectOf if its subject is not in the usual bytes.
 */
#include "handlers.h"

namespace sim {
namespace {

// A code may stand in both tables with different handlers, as kEncryption does; the direction
// decides which one runs.
struct Row {
    Code code;
    Handler* handler;
};

/// BMIC reads, and the SCSI commands that change no block.
constexpr Row kReads[] = {
    {Scsi::kTestUnitReady, TestUnitReady},
    {Scsi::kInquiry, Inquiry},
    {Scsi::kStartStopUnit, StartStopUnit},
    {Scsi::kAtaPassThrough, AtaPassThrough},
    {Scsi::kRead16, ReadBlocks},
    {Scsi::kReportLogicalLuns, ReportLogicalLuns},
    {Scsi::kReportPhysicalLuns, ReportPhysicalLuns},
    {Bmic::kIdentifyLogicalDrive, IdentifyLogicalDrive},
    {Bmic::kIdentifyController, IdentifyController},
    {Bmic::kSenseLogicalDriveStatus, SenseLogicalDriveStatus},
    {Bmic::kIdentifyPhysicalDrive, IdentifyPhysicalDrive},
    {Bmic::kSenseIdentificationLeds, SenseLeds},
    {Bmic::kEncryption, SenseEncryption},
    {Bmic::kSenseConfiguration, SenseConfiguration},
    {Bmic::kSenseOriginalConfiguration, SenseOriginalConfiguration},
    {Bmic::kSenseExpansionAbility, SenseExpansionAbility},
    {Bmic::kSenseMirrorPairs, SenseMirrorPairs},
    {Bmic::kSenseFeaturePages, SenseFeaturePages},
    {Bmic::kSenseControllerParameters, SenseControllerParameters},
    {Bmic::kSenseBusParameters, SenseBusParameters},
    {Bmic::kSenseSubsystemParameters, SenseSubsystemParameters},
    {Bmic::kSenseSurfaceStatus, SenseSurfaceStatus},
    {Bmic::kSenseMnpStatus, SenseMnpStatus},
    {Bmic::kSenseSensors, SenseSensors},
    {Bmic::kOutOfBand, SenseOutOfBand},
    {Bmic::kSenseManufacturingData, SenseManufacturingData},
    {Bmic::kConnectorDiscovery, SenseConnectorDiscovery},
    {Bmic::kSenseDriveOemData, SenseDriveOemData},
    {Bmic::kMnpStatistics, SenseMnpStatistics},
    {Bmic::kSenseBackupPower, SenseBackupPower},
    {Bmic::kSenseCache, SenseCache},
    {Bmic::kNextEvent, NextEvent},
    {Bmic::kOnlineFirmwareActivation, SenseFirmwareActivation},
    {Bmic::kSenseEraseStatus, SenseEraseStatus},
    {Bmic::kManagedSed, SenseManagedSed},
    {Bmic::kPowerMode, SensePowerMode},
};

/// BMIC writes, with or without data, and block writes.
constexpr Row kWrites[] = {
    {Scsi::kWrite16, WriteBlocks},
    {Bmic::kSetIdentificationLeds, SetLeds},
    {Bmic::kEncryption, SetEncryption},
    {Bmic::kRefreshSecurityStatus, RefreshSecurityStatus},
    {Bmic::kResumeLogicalDrive, EnableLogicalDrive},
    {Bmic::kCsmiPassThrough, SmpPassThrough},
    {Bmic::kRequeryDevice, RequeryDevice},
    {Bmic::kMnpStatistics, ResetMnpStatistics},
    {Bmic::kAcceptMediaExchange, EnableLogicalDrive},
    {Bmic::kDisableDrive, DisableDrive},
    {Bmic::kManagedSed, SetManagedSed},
    {Bmic::kSetConfiguration, SetConfiguration},
    {Bmic::kChangeConfiguration, ChangeConfiguration},
    {Bmic::kLabelLogicalDrive, LabelLogicalDrive},
    {Bmic::kClearConfiguration, ClearConfiguration},
    {Bmic::kSetControllerParameters, SetControllerParameters},
    {Bmic::kSetCache, SetCache},
    {Bmic::kSetSurfaceDelay, SetSurfaceDelay},
    {Bmic::kSetMnpDelay, SetMnpDelay},
    {Bmic::kPowerMode, SetPowerMode},
    {Bmic::kJoinSplitMirror, JoinSplitMirror},
    {Bmic::kOutOfBand, SetOutOfBand},
    {Bmic::kSetTime, SetTime},
};

// The fields overlap on purpose, since commands use the same bytes differently: byte 2 is either a
// device number or the top byte of the index, and index_low is the lower half of that index.
struct BmicCdb : wire::Record<16> {
    static constexpr wire::Field<Scsi, 0> operation{};
    static constexpr wire::U8<1> drive_low{};
    static constexpr wire::BigEndian<std::uint32_t, 2> index{};
    static constexpr wire::U8<2> device_low{};
    static constexpr wire::BigEndian<std::uint16_t, 4> index_low{};
    static constexpr wire::Field<Bmic, 6> command{};
    static constexpr wire::U8<9> drive_high{};
};

constexpr std::uint8_t kIllegalRequest = 0x05;
constexpr std::uint8_t kInvalidOperationCode = 0x20;
constexpr std::uint8_t kInvalidFieldInCdb = 0x24;

/// The logical drive or device that a BMIC command is about.
std::uint16_t SubjectOf(const BmicCdb& cdb)
{
    // Byte 9 holds the high half for both layouts: high 1 and low 5 give 261.
    const auto with_low_byte = [&](std::uint8_t low) {
        return static_cast<std::uint16_t>(cdb.get(BmicCdb::drive_high) << 8 | low);
    };
    switch (cdb.get(BmicCdb::command)) {
        // These commands carry the device number in byte 2. That leaves byte 1 free, where
        // IdentifyPhysicalDrive finds the LUN.
        case Bmic::kIdentifyPhysicalDrive:
        case Bmic::kRefreshSecurityStatus:
        case Bmic::kSenseDriveOemData:
        case Bmic::kMnpStatistics: return with_low_byte(cdb.get(BmicCdb::device_low));
        case Bmic::kSenseCache:
        // The cache commands hold the whole 16-bit number in bytes 4 and 5 and ignore byte 9.
        case Bmic::kSetCache: return cdb.get(BmicCdb::index_low);
        default: return with_low_byte(cdb.get(BmicCdb::drive_low));
    }
}

}  // namespace

Bytes FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq)
{
    constexpr std::uint8_t kCurrentError = 0x70;
    // Counts the bytes after the first eight, which makes 18 in all; it must change if the list
    // below gets longer or shorter.
    constexpr std::uint8_t kAdditionalLength = 10;
    return {kCurrentError, 0, key, 0, 0, 0, 0, kAdditionalLength, 0, 0, 0, 0, asc, ascq, 0, 0, 0, 0};
}

// The usual answer to a field that a handler cannot accept, such as an index out of range.
Reply Refuse() { return CheckCondition(FixedSense(kIllegalRequest, kInvalidFieldInCdb)); }

// The initiator sees the same error as from Refuse; the text travels beside it in the reply.
Reply Object(std::string objection)
{
    Reply reply = Refuse();
    reply.objection = std::move(objection);
    return reply;
}

// Puts the most significant byte first, so names starting with 0x5A11 begin with the bytes 5A and
// 11.
std::array<std::uint8_t, 8> NameBytes(std::uint64_t name)
{
    wire::Record<8> record;
    record.set(wire::BigEndian<std::uint64_t, 0>{}, name);
    return record.bytes;
}

wire::DeviceMap MapOf(const Numbers& devices)
{
    wire::DeviceMap map;
    for (const std::uint16_t device : devices) {
        // Numbers that do not fit the map are left out without an error.
        if (device < map.size()) map.set(device);
    }
    return map;
}

// Reads bytes 9 and 1 whatever the command is, unlike SubjectOf, so the result can differ from
// command.drive.
std::uint16_t DriveField(const Command& command)
{
    const auto cdb = ViewOf(command.cdb).as<BmicCdb>();
    return static_cast<std::uint16_t>(cdb.get(BmicCdb::drive_high) << 8 | cdb.get(BmicCdb::drive_low));
}

void Decode(wire::View lun, Command& command)
{
    DecodeLun(lun, command);
    const auto cdb = ViewOf(command.cdb).as<BmicCdb>();
    const Scsi operation = cdb.get(BmicCdb::operation);
    command.is_write = operation == Scsi::kBmicWrite || operation == Scsi::kWrite16;
    // Set first for plain SCSI commands, which return below with index and drive untouched; BMIC
    // commands then replace it with their own code.
    command.code = operation;
    if (operation != Scsi::kBmicRead && operation != Scsi::kBmicWrite) return;

    command.code = cdb.get(BmicCdb::command);
    command.index = cdb.get(BmicCdb::index);
    command.drive = SubjectOf(cdb);
}

Reply Dispatch(Controller& controller, const Command& command)
{
    // Succeeds with an empty reply before the lookup, as it has no row in either table.
    if (command.code == kRegisterNewDisks) return {};

    const auto rows = command.is_write ? std::span<const Row>(kWrites) : std::span<const Row>(kReads);
    const auto row = std::ranges::find(rows, command.code, &Row::code);
    // BMIC commands must be addressed to the controller itself. Sent to a drive, they get the same
    // error as an unknown command.
    const bool misaddressed = command.code.family == Code::Family::kBmic && command.target != Target::kController;
    if (row == rows.end() || misaddressed) return CheckCondition(FixedSense(kIllegalRequest, kInvalidOperationCode));
    return row->handler(controller, command);
}

}  // namespace sim
