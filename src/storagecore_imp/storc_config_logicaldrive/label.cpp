// The label of an editable logical drive.
#include <algorithm>
#include <string_view>

#include "storagecore/editable_logical_drive_settings.h"
#include "storagecore/logical_drive.h"
#include "storc_config_array/conditions.h"
#include "syscore/debug.h"

namespace {

/// Printable ASCII characters, then nothing but zeros.
bool IsWellFormed(std::string_view label)
{
    const auto end_of_text = std::ranges::find_if(label, [](char each) { return each < ' ' || each > '~'; });
    return std::all_of(end_of_text, label.end(), [](char each) { return each == '\0'; });
}

}  // namespace

SA_GET_EDITABLE_LABEL SA_GetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, char* buffer, std::size_t size)
{
    using enum SA_GET_EDITABLE_LABEL;
    const CdaLock lock(cda);
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kNoConfiguration;
    if (!SA_ASSERT(buffer, "drive_label_buffer != NULL", "Destination for ld volume label NULL")) return kNullArgument;
    if (!SA_ASSERT(size >= kMinVolumeLabelBufferLength,
                   "buffer_size > sizeof(((LogicalDriveRecord*)0)->identify_logical_drive_buffer.sVolumeLabel)",
                   "Destination for ld volume label not large enough")) {
        return kBufferTooSmall;
    }
    std::fill_n(buffer, size, '\0');
    std::ranges::copy(drive->logical_drive_label, buffer);
    return kSuccess;
}

SA_CAN_SET_LABEL SA_CanSetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, const char* label,
                                                    std::size_t length)
{
    using enum SA_CAN_SET_LABEL;
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (!drive) return kNoSuchLogicalDrive;
    if (!label || length == 0 || *label == '\0') return kEmpty;
    if (!drive->IsPlaced()) return kNotPlaced;
    if (drive->IsLuCache()) return kLuCacheDrive;
    if (length > drive->logical_drive_label.size()) return kTooLong;
    if (IsRapidlyInitializing(cda, *drive)) return kInitializing;
    if (SA_GetEditableLogicalDriveType(cda, ld_number) != SA_VOLUME_KIND::kData) return kNotADataDrive;
    return IsWellFormed({label, length}) ? kAllowed : kBadCharacter;
}

bool SA_SetEditableLogicalDriveLabel(PCDA cda, std::uint16_t ld_number, const char* label, std::size_t length)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveLabel, cda, ld_number, label, length);
    if (!change) return false;

    EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, ld_number);
    drive.logical_drive_label = {};
    std::copy_n(label, length, drive.logical_drive_label.begin());
    drive.flags.Clear(LogicalDriveFlag::kLabelUnchanged);
    return true;
}
