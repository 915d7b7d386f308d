// Finding the records of an editable configuration, and its end.
#include "storc_config_controller/editable.h"

#include <cstring>

#include "syscore/debug.h"
#include "syscore/platform.h"

EDITABLE_CONFIGURATION::~EDITABLE_CONFIGURATION()
{
    explicit_bzero(static_cast<EditableState*>(this), sizeof(EditableState));
    explicit_bzero(commit_password.data(), commit_password.size());
}

void SA_DestroyEditableConfiguration(PCDA cda)
{
    const CdaLock lock(cda);
    if (lock && cda->editable_configuration) syscore::Free{}(std::exchange(cda->editable_configuration, nullptr));
}

EDITABLE_CONFIGURATION* FindEditableConfiguration(PCDA cda) { return cda ? cda->editable_configuration : nullptr; }

EDITABLE_ARRAY* FindEditableArray(PCDA cda, std::uint16_t array_number)
{
    const auto* configuration = FindEditableConfiguration(cda);
    if (!configuration || array_number >= kMaxArraysSupported) return nullptr;
    return configuration->editable_array_list[array_number].get();
}

EDITABLE_LOGICAL_DRIVE* FindEditableLogicalDrive(PCDA cda, std::uint16_t ld_number)
{
    const auto* configuration = FindEditableConfiguration(cda);
    if (!configuration || ld_number >= kMaxLogicalDrivesSupported) return nullptr;
    return configuration->editable_ld_list[ld_number].get();
}

EDITABLE_PHYSICAL_DRIVE* FindEditablePhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    auto* configuration = FindEditableConfiguration(cda);
    if (!configuration || pd_number >= kMaxPhysicalDrivesSupported) return nullptr;
    auto& drive = configuration->editable_physical_drives[pd_number];
    return drive.IsPresent() ? &drive : nullptr;
}

Occupied<EDITABLE_ARRAY> EditableArrays(PCDA cda)
{
    using Arrays = Occupied<EDITABLE_ARRAY>;
    const auto* configuration = FindEditableConfiguration(cda);
    return Arrays(configuration ? configuration->editable_array_list : Arrays::Slots{});
}

Occupied<EDITABLE_LOGICAL_DRIVE> EditableLogicalDrives(PCDA cda)
{
    using Drives = Occupied<EDITABLE_LOGICAL_DRIVE>;
    const auto* configuration = FindEditableConfiguration(cda);
    return Drives(configuration ? configuration->editable_ld_list : Drives::Slots{});
}

int _SA_EditableArrayLogicalDriveAt(PCDA cda, std::uint16_t array_number, std::uint16_t ld_number)
{
    const auto* array = FindEditableArray(cda, array_number);
    if (!array) return -1;
    const auto drives = array->LogicalDrives();
    const auto found = std::ranges::find(drives, ld_number);
    return found == drives.end() ? -1 : static_cast<int>(found - drives.begin());
}

bool _SA_EditableConfigurationHasCachedDataLogicalDrive(PCDA cda)
{
    using enum LogicalDriveFlag;
    return EditableLogicalDrives(cda).Any([](const EDITABLE_LOGICAL_DRIVE& drive) {
        const bool is_data = !drive.flags.Has(kLuCache, kSplitMirrorPrimary, kSplitMirrorBackup, kSplitMirrorOrphan);
        return is_data && drive.logical_drive_accelerator != SA_ACCELERATOR::kIoBypass &&
               drive.logical_drive_accelerator != SA_ACCELERATOR::kLuCache;
    });
}

bool SA_IsEditableControllerLUCacheEnabled(PCDA cda)
{
    const CdaLock lock(cda);
    return EditableArrays(cda).Any([](const EDITABLE_ARRAY& array) { return array.flags.Has(ArrayFlag::kLuCache); });
}

std::uint16_t CountRaid0Drives(PCDA cda, const EDITABLE_ARRAY& array)
{
    return static_cast<std::uint16_t>(std::ranges::count_if(array.LogicalDrives(), [cda](std::uint16_t number) {
        const auto* drive = FindEditableLogicalDrive(cda, number);
        return drive && drive->RAID_level == SA_RAID_LEVEL::kRaid0;
    }));
}

void LogCheckedCall(const char* function, PCDA cda, std::initializer_list<LoggedArgument> arguments, unsigned answer)
{
    constexpr std::size_t kLongestList = 256;
    std::array<char, kLongestList> list{};
    for (const LoggedArgument& argument : arguments) {
        const auto rest = std::span(list).subspan(std::strlen(list.data()));
        if (argument.is_pointer) {
            _SA_sprintf_s(rest.data(), rest.size(), ", %p", argument.pointer);
        } else {
            _SA_sprintf_s(rest.data(), rest.size(), ", %llu", static_cast<unsigned long long>(argument.number));
        }
    }
    SC_LOG_TRACE("%s(%p%s):%u\n", function, static_cast<void*>(cda), list.data(), answer);
}
