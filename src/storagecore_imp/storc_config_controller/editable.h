// What every function that stages a change uses. The caller holds `cda_lock`.
#pragma once

#include <initializer_list>

#include "storc_cda_main/cached.h"
#include "storc_config_controller/editable_records.h"

// Each is null for a null data area, without an editable configuration, and for a number that names nothing.
EDITABLE_CONFIGURATION* FindEditableConfiguration(PCDA cda);
EDITABLE_ARRAY* FindEditableArray(PCDA cda, std::uint16_t array_number);
EDITABLE_LOGICAL_DRIVE* FindEditableLogicalDrive(PCDA cda, std::uint16_t ld_number);
/// Finds only an entry that is present.
EDITABLE_PHYSICAL_DRIVE* FindEditablePhysicalDrive(PCDA cda, std::uint16_t pd_number);

/// The records in the occupied slots of a list, in the order of their numbers.
template <class Record>
class Occupied {
public:
    using Slots = std::span<const syscore::Owned<Record>>;

    explicit Occupied(Slots slots) : rest_(slots) { SkipEmpty(); }

    Occupied begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    Record& operator*() const { return *rest_.front(); }
    void operator++() { *this = Occupied(rest_.subspan(1)); }
    bool operator==(std::default_sentinel_t) const { return rest_.empty(); }

    template <class Predicate>
    std::uint16_t CountIf(const Predicate& accepts) const
    {
        std::uint16_t count = 0;
        for (const Record& record : *this) {
            if (accepts(record)) ++count;
        }
        return count;
    }

    template <class Predicate>
    bool Any(const Predicate& accepts) const
    {
        return CountIf(accepts) != 0;
    }

private:
    void SkipEmpty()
    {
        while (!rest_.empty() && !rest_.front()) rest_ = rest_.subspan(1);
    }

    Slots rest_;
};

// `for (auto& drive : EditableLogicalDrives(cda))`. Both are empty without an editable configuration.
Occupied<EDITABLE_ARRAY> EditableArrays(PCDA cda);
Occupied<EDITABLE_LOGICAL_DRIVE> EditableLogicalDrives(PCDA cda);

/// The drive's position in the array's list, or -1.
int _SA_EditableArrayLogicalDriveAt(PCDA cda, std::uint16_t array_number, std::uint16_t ld_number);
/// Whether a data drive uses neither I/O bypass nor an LU cache.
bool _SA_EditableConfigurationHasCachedDataLogicalDrive(PCDA cda);

std::uint16_t CountRaid0Drives(PCDA cda, const EDITABLE_ARRAY& array);
/// Only predictive spare activation allows that.
bool HasAutoReplaceSpareForRaid0(PCDA cda, const EDITABLE_ARRAY& array);

/// Compares every existing logical drive with the live one. Call it after staging anything that can make them differ.
void _SA_RefreshEditableLogicalDriveTransformationFlags(PCDA cda);
/// What the controller has queued, and one for each staged transformation.
std::uint16_t _SA_GetEditableLogicalDriveTransformationQueueCount(PCDA cda);
inline constexpr std::uint16_t kMaxQueuedTransformations = 64;

/// Works out anew which encryption settings differ from the controller's, and whether they need the crypto officer.
void _SA_RefreshEditableEncryptionFlags(PCDA cda);

/// Drops a boot volume that can no longer be one. Call it after deleting a logical drive or taking a drive into use.
void _SA_RefreshEditableControllerBootVolumes(PCDA cda);

bool IsControllerOk(PCDA cda);
/// The controller waits for its boot password.
bool IsEncryptionLocked(PCDA cda);
/// The cache is disabled, for now or for good.
bool IsCacheUnusable(PCDA cda);
/// The mode that goes with a result of SA_GetControllerEncryptionStatus.
SA_ENCRYPTION_MODE EncryptionModeOf(std::uint64_t status);
SA_BOOT_PASSWORD_STATE BootPasswordStateOf(std::uint64_t status);
/// Local and remote key management: the modes whose passwords somebody knows.
constexpr bool HasLogins(SA_ENCRYPTION_MODE mode)
{
    return mode == SA_ENCRYPTION_MODE::kLocal || mode == SA_ENCRYPTION_MODE::kRemote;
}

/// An argument in a log line: a number in decimal, a pointer as its address and never as what it points to.
struct LoggedArgument {
    template <class Value>
    explicit LoggedArgument(Value value) : is_pointer(std::is_pointer_v<Value>)
    {
        if constexpr (std::is_pointer_v<Value>) {
            pointer = value;
        } else {
            number = static_cast<std::uint64_t>(value);
        }
    }

    bool is_pointer;
    const void* pointer = nullptr;
    std::uint64_t number = 0;
};

/// Traces "%s(%p):%u\n", "%s(%p, %u):%u\n", "%s(%p, %u, %u, %u):%u\n" and so on: the call and its check's answer.
void LogCheckedCall(const char* function, PCDA cda, std::initializer_list<LoggedArgument> arguments, unsigned answer);

/// The changing half of a check-and-change pair. Takes `cda_lock` for its own lifetime, asks the check and logs the
/// call. It is true when the check answered its `kAllowed`, and then leads to the editable configuration.
///
///     const StagedChange change(__func__, SA_CanChangeEditableControllerFLS, cda, setting);
///     if (!change) return false;
///     change->controller_fls_setting = setting;
class [[nodiscard]] StagedChange {
public:
    template <class Check, class... Arguments>
    StagedChange(const char* function, const Check& check, PCDA cda, Arguments... arguments) : lock_(cda)
    {
        const auto answer = check(cda, arguments...);
        LogCheckedCall(function, cda, {LoggedArgument(arguments)...}, ToUnderlying(answer));
        if (answer == decltype(answer)::kAllowed) configuration_ = FindEditableConfiguration(cda);
    }

    explicit operator bool() const { return configuration_ != nullptr; }
    EDITABLE_CONFIGURATION* operator->() const { return configuration_; }
    EDITABLE_CONFIGURATION& operator*() const { return *configuration_; }

private:
    CdaLock lock_;
    EDITABLE_CONFIGURATION* configuration_ = nullptr;
};
