// Identifying a physical device, and what follows from its answer.
#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storagecore/port.h"
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

/// Keeps a shift by the controller's exponent within a 32-bit word.
constexpr unsigned kShiftMask = 0x1F;

bool ReadIdentify(PCDA cda, std::uint16_t number, std::uint8_t lun, Identify& reply)
{
    return BmicRead(cda,
                    {wire::Bmic::kIdentifyPhysicalDrive, wire::DeviceIndex(number), wire::DeviceDrive(number, lun)},
                    reply.view());
}

bool HasBlocks(wire::DeviceType type)
{
    using enum wire::DeviceType;
    constexpr std::array kDriveTypes{kSata, kSas, kOtherDrive3, kOtherDrive4, kNvme, kOtherInterface};
    return std::ranges::find(kDriveTypes, type) != kDriveTypes.end();
}

std::uint64_t TotalBlocks(PCDA cda, const Identify& identify)
{
    const std::uint32_t blocks = identify.get(Identify::total_blocks);
    const bool extended = blocks == wire::kSeeExtendedTotalBlocks && Has64BitBlockCounts(cda);
    return extended ? identify.get(Identify::extended_total_blocks) : blocks;
}

void UseShortModel(Identify& identify)
{
    const wire::MutableView model = identify.view(Identify::sFullLengthDeviceModel);
    std::ranges::fill(model.bytes(), 0);
    model.assign(identify.view(Identify::sDriveModel).bytes());
}

bool HasConnectorInOtherMode(PCDA cda, const Identify& identify, SA_CONNECTOR_MODE mode)
{
    for (std::size_t path = 0; path < wire::kNumberedPathsPerDevice; ++path) {
        const std::uint8_t connector_number = identify.get(Identify::path_connector_numbers, path);
        if (connector_number == kInvalidConnectorNumber) continue;
        const std::uint16_t index = _SA_GetConnectorIndexFromNumber(cda, connector_number);
        _SA_CONNECTOR_INFO connector;
        if (index != kInvalidConnectorIndex && SA_GetControllerConnectorInfo(cda, index, &connector) &&
            connector.current_mode != mode) {
            return true;
        }
    }
    return false;
}

void DeriveDriveFields(PCDA cda, PhysicalDriveRecord& drive)
{
    const Identify& identify = drive.identify_physical_drive_buffer;
    drive.is_drive = !identify.get(Identify::not_a_disk);
    drive.on_boot_connector = SA_ControllerSupportsBootConnectors(cda) && identify.get(Identify::on_boot_connector);
    drive.logical_block_size = identify.get(Identify::block_size);
    drive.physical_block_size = static_cast<std::uint16_t>(
        drive.logical_block_size << (identify.get(Identify::physical_block_exponent) & kShiftMask));
    drive.total_blocks = TotalBlocks(cda, identify);

    // The controller reserves nothing on a drive that it only passes through.
    const bool mixed = SA_ControllerCurrentModeIsMixed(cda);
    const auto mode = SA_CONNECTOR_MODE{identify.get(Identify::connector_mode)};
    const bool passed_through = mixed ? mode == SA_CONNECTOR_MODE::kHba : SA_ControllerCurrentModeIsHBA(cda);
    const std::uint64_t reserved = passed_through ? 0 : identify.get(Identify::reserved_blocks);
    drive.configurable_blocks = drive.total_blocks - std::min(reserved, drive.total_blocks);

    if (mixed && mode < SA_CONNECTOR_MODE::kUnknown) {
        drive.connector_mode_differs = HasConnectorInOtherMode(cda, identify, mode);
    }
}

ExtraLun ReadExtraLun(PCDA cda, std::uint16_t number, std::uint8_t lun)
{
    Identify identify;
    if (!ReadIdentify(cda, number, lun, identify)) {
        SC_LOG_ERROR("Failed to read physical drive %d info for LUN %d", number, lun);
        return {};
    }
    ExtraLun entry{.valid = true,
                   .total_blocks = TotalBlocks(cda, identify),
                   .reserved_blocks = identify.get(Identify::reserved_blocks)};
    std::ranges::copy(identify.get(Identify::bWWID), entry.wwid.begin());
    std::ranges::copy(identify.get(Identify::bDeviceUniqueID), entry.unique_id.begin());
    return entry;
}

syscore::OwnedArray<ExtraLun> ReadExtraLuns(PCDA cda, std::uint16_t number, std::uint8_t lun_count)
{
    constexpr const char* kFunction = "SA_RequestIdentifyPhysicalDriveBuffer";
    if (lun_count <= 1 || !SA_ASSERT_IN(kFunction, lun_count <= kMaxPhysicalDriveLunsSupported,
                                        "num_luns_on_pd <= kMaxPhysicalDriveLunsSupported",
                                        "Reported number of LUNs on physical drive > kMaxPhysicalDriveLunsSupported")) {
        return {};
    }
    syscore::OwnedArray<ExtraLun> luns(lun_count - 1);
    SA_ASSERT_IN(kFunction, luns, "additional_lun_info != ((void *)0)",
                 "Failed to allocate memory for extra LUNs on physical drive");
    std::uint8_t lun = 0;
    for (ExtraLun& entry : luns) entry = ReadExtraLun(cda, number, ++lun);
    return luns;
}

bool IdentifyDevice(PCDA cda, std::uint16_t number, PhysicalDriveRecord& drive)
{
    Identify& identify = drive.identify_physical_drive_buffer;
    drive.extra_luns = {};
    if (!ReadIdentify(cda, number, 0, identify)) return false;
    if (!_SA_ControllerSupportsFullLengthDeviceModel(cda)) UseShortModel(identify);

    drive.is_drive = false;
    drive.on_boot_connector = false;
    if (HasBlocks(identify.get(Identify::device_type))) {
        DeriveDriveFields(cda, drive);
        drive.extra_luns = ReadExtraLuns(cda, number, identify.get(Identify::lun_count));
    }
    return true;
}

}  // namespace

bool SA_GetIdentifyPhysicalDriveBuffer(PCDA cda, std::uint16_t pd_number, Identify* buffer)
{
    return buffer && ReadIdentify(cda, pd_number, 0, *buffer);
}

bool SA_RequestIdentifyPhysicalDriveBuffer(PCDA cda, std::uint16_t pd_number)
{
    if (pd_number >= kMaxPhysicalDrivesSupported) {
        SC_LOG_ERROR("error: Request for pd out of range");
        return false;
    }
    const CdaLock lock(cda);
    if (!lock) return false;
    PhysicalDriveRecord& drive = cda->pd_record_list[pd_number];
    if (!drive.identified) drive.identified = IdentifyDevice(cda, pd_number, drive);
    return drive.identified;
}

bool _SA_InvalidatePDRecordIDPDBuffer(PCDA cda, std::uint16_t number)
{
    if (number >= kMaxPhysicalDrivesSupported) {
        SC_LOG_ERROR("Error: PD number out of range\n");
        return false;
    }
    if (const CdaLock lock{cda}) cda->pd_record_list[number].identified = false;
    return true;
}
