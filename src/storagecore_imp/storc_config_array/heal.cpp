// Replacing the failed and missing data drives of a live array.
#include "storagecore/heal.h"

#include <cstring>

#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/physical_drive.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/live_array.h"
#include "storc_encryption/conditions.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

constexpr const char* kHeal = "SA_HealArrayWithLoginSafe";

/// The same for every logical drive of the array.
struct Healing {
    PCDA cda;
    std::uint16_t array_number;
    const ArrayRecord& array;
    DeviceSet replacements;
    const Login* login;  ///< Null when none is needed.
};

bool IsLost(PCDA cda, std::uint16_t ld_number)
{
    return LogicalDriveStatusCode(cda, ld_number) == SA_LOGICAL_DRIVE_STATUS::kFailed;
}

bool IsPlaintext(PCDA cda, std::uint16_t ld_number)
{
    return (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & ld_encryption::kControllerMask) !=
           ld_encryption::kEncrypted;
}

std::uint16_t ReferenceDrive(PCDA cda, std::uint16_t array_number)
{
    const auto drives = Enumerate(SA_EnumerateArrayPhysicalDrives, cda, array_number);
    const std::uint16_t working = drives.Find([cda](std::uint16_t number) { return !HasFailed(cda, number); });
    return working != kInvalidPDNumber ? working : drives.Next(kInvalidPDNumber);
}

SA_CAN_HEAL CheckSedType(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_CAN_HEAL;
    const std::uint64_t status = SA_GetControllerSEDEncryptionStatus(cda);
    if ((status & sed_status::kOn) == 0) return kAllowed;
    const std::uint8_t types = _SA_GetArrayCommonSEDType(cda, array_number);
    if (sed_type::IsMixed(types)) return kSedTypesMixed;
    return SedCompatibilityOf(cda, pd_number, types, status) == SedCompatibility::kCompatible ? kAllowed
                                                                                              : kInvalidDrive;
}

SA_CAN_HEAL CheckController(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_HEAL;
    using namespace array_status;
    constexpr SA_ARRAY_STATUS kBusy = kInitializing | kRecovering | kTransforming | kRekeying | kTransformationStaged;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (!_SA_IsArrayModelComplete(cda) || array_number >= kMaxArraysSupported) return kNoSuchArray;
    if (!SA_ControllerSupportsHealArray(cda)) return kNotSupported;
    if (HasLuCacheArray(cda)) return kLuCacheExists;
    if ((SA_GetArrayStatusInfo(cda, array_number) & kBusy) != 0) return kArrayBusy;
    if (!IsControllerOk(cda)) return kControllerNotOk;
    return LacksCacheForTransformation(cda) ? kCacheNotUsable : kAllowed;
}

SA_CAN_HEAL CheckCount(PCDA cda, std::uint16_t array_number, DriveList drives)
{
    using enum SA_CAN_HEAL;
    if (HasDuplicates(drives)) return kDuplicateDrive;
    const auto array = FindArray(cda, array_number);
    const std::size_t lost =
        array ? (array->failed_drives & array->data_drives).Count() + array->missing_drive_count : 0;
    if (lost == 0) return kNoFailedDrives;
    if (drives.size() < lost) return kTooFewDrives;
    return drives.size() > lost ? kTooManyDrives : kAllowed;
}

SA_CAN_HEAL CheckLogicalDrives(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_HEAL;
    constexpr TransformationRefusals<SA_CAN_HEAL> kRefusals{kNotEnoughMemory, kNoBackupPower, kCannotTransform,
                                                            kCannotTransform};
    const auto drives = LogicalDrivesOf(cda, array_number);
    const SA_ARRAY_TYPE type = SA_GetArrayType(cda, array_number);
    if (type == array_type::kSplitMirrorBackup || type == array_type::kSplitMirrorOrphan) return kSplitMirrorBackup;
    if (type == array_type::kSplitMirrorPrimary &&
        drives.Any([cda](std::uint16_t number) { return CopiesOf(cda, number) != kTwoWay; })) {
        return kPrimaryNotMirrored;
    }
    for (const std::uint16_t number : drives) {
        if (IsLost(cda, number)) continue;
        if (const auto refusal = kRefusals.For(_SA_IsLogicalDriveTransformable(cda, number))) return *refusal;
    }
    return kAllowed;
}

/// The controller encrypts whatever is created, and only a login can make a logical drive plaintext again.
bool NeedsLogin(PCDA cda, std::uint16_t array_number)
{
    return (SA_GetControllerEncryptionStatus(cda) & encryption_status::kEnabled) != 0 &&
           LogicalDrivesOf(cda, array_number).Any([cda](std::uint16_t number) {
               return IsLost(cda, number) && IsPlaintext(cda, number);
           });
}

std::optional<SA_HEAL_RESULT> RefuseLogin(PCDA cda, const Login& login)
{
    using enum SA_HEAL_RESULT;
    if (!IsRole(login.role)) return kInvalidRole;
    if (!RoleMay(cda, login.role, role_capability::kRekey)) return kRoleNotEntitled;
    if (!login.password.IsUsable() || IsWrongPassword(cda, login)) return kWrongPassword;
    return std::nullopt;
}

bool StoreReplacements(const Healing& healing, std::uint16_t ld_number, Config& record)
{
    PCDA cda = healing.cda;
    const Members before = MembersIn(cda, record);
    const DeviceSet survivors = WithoutFailedDrives(cda, before.data);
    // With other drives than the check has counted, the record would reshape the logical drive or drop a good copy.
    if (survivors != healing.array.data_drives.Without(healing.array.failed_drives)) {
        SC_LOG_ERROR("The working drives of ld %u are not those of array %u\n", ld_number, healing.array_number);
        return false;
    }

    const Members after{survivors | healing.replacements, WithoutFailedDrives(cda, before.spares)};
    // A spare that cannot be identified passes for failed, but one that has taken over holds data.
    const DeviceSet dropped = before.spares.Without(after.spares);
    if (dropped.Without(healing.array.failed_drives).Overlaps(healing.array.activated_spares)) {
        SC_LOG_ERROR("A spare in use by ld %u does not answer\n", ld_number);
        return false;
    }

    const auto works = [cda](std::uint16_t number) { return !HasFailed(cda, number); };
    record.set(Config::drive_map_32, 0);
    record.set(Config::drive_order_valid, 0);
    record.set(Config::data_drive_count, after.data.Count());
    record.set(Config::controller_data_drive_count,
               Enumerate(SA_EnumerateControllerPhysicalDrives, cda).CountIf(works));
    return StoreMembers(cda, ld_number, after, record);
}

void RestoreLabel(const Healing& healing, std::uint16_t ld_number, const char* label)
{
    auto request = NewLabelRequest(healing.cda, label);
    if (!SA_ASSERT_IN(kHeal, request, "ld_label_buffer != ((void *)0)", "Failed to get set ld label buffer")) return;
    SA_ASSERT_IN(kHeal, SA_LabelLogicalDrive(healing.cda, ld_number, request.release()), "success",
                 "Failed to set ld label %u of array %u", ld_number, healing.array_number);
}

SA_ARRAY_CHANGE_RESULT CreateAnew(const Healing& healing, std::uint16_t ld_number, OwnedConfiguration record)
{
    using enum SA_ARRAY_CHANGE_RESULT;
    PCDA cda = healing.cda;
    std::array<char, kMinVolumeLabelBufferLength> label{};
    SA_GetLogicalDriveVolumeLabel(cda, ld_number, label.data(), label.size());
    const Login* login = IsPlaintext(cda, ld_number) ? healing.login : nullptr;

    if (!SA_ASSERT_IN(kHeal, SA_SetConfiguration(cda, ld_number, record.release()), "success",
                      "Failed to heal ld %u of array %u", ld_number, healing.array_number)) {
        return kNothingDone;
    }
    RestoreLabel(healing, ld_number, label.data());
    if (!login) return kDone;
    const bool rekeyed = _SA_SetLogicalVolumeToPlainText(cda, *login, ld_number);
    SA_ASSERT_IN(kHeal, rekeyed, "success", "Failed to rekey-heal ld %u of array %u", ld_number, healing.array_number);
    return rekeyed ? kDone : kPartlyDone;
}

SA_ARRAY_CHANGE_RESULT HealLogicalDrive(const Healing& healing, std::uint16_t ld_number)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(healing.cda, ld_number);
    if (!record || !StoreReplacements(healing, ld_number, *record)) return SA_ARRAY_CHANGE_RESULT::kNothingDone;
    if (IsLost(healing.cda, ld_number)) return CreateAnew(healing, ld_number, std::move(record));
    return DoneIf(SA_ASSERT_IN(kHeal, SA_ChangeConfiguration(healing.cda, ld_number, record.release()), "success",
                               "Failed to heal degraded ld %u of array %u", ld_number, healing.array_number));
}

}  // namespace

SA_CAN_HEAL SA_CanHealArrayWithPhysicalDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_CAN_HEAL;
    constexpr CompatibilityRefusals<SA_CAN_HEAL> kUnlike{kBlockSizeDiffers, kConnectorKindDiffers, kDriveTypeDiffers};
    const CdaLock lock(cda);
    if (!_SA_IsArrayModelComplete(cda) || array_number >= MaxLogicalDrives(cda) ||
        pd_number >= DeviceNumberLimit(cda)) {
        return kInvalidDrive;
    }
    const auto array = FindArray(cda, array_number);
    if (!array) return kNoLogicalDrives;
    if (IsSedLocked(cda)) return kSedLocked;
    if (SA_GetPhysicalDriveUsageInfo(cda, pd_number) != SA_PHYSICAL_DRIVE_USAGE::kUnassigned) return kDriveInUse;
    if (!IsConfigurable(cda, pd_number)) return kDriveNotConfigurable;

    const LogicalDriveRecord& last = cda->ld_record_list[array->logical_drives().back()];
    if (LiveConfigurableBlocks(cda, pd_number) < last.offset + last.blocks_per_drive) return kDriveTooSmall;
    const std::uint8_t mask = __SA_PhysicalDriveCompatWithArrayDrive(cda, ReferenceDrive(cda, array_number), pd_number);
    if (const auto refusal = kUnlike.For(mask)) return *refusal;
    return CheckSedType(cda, array_number, pd_number);
}

SA_CAN_HEAL SA_CanHealArray(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers, std::size_t count)
{
    using enum SA_CAN_HEAL;
    const CdaLock lock(cda);
    const DriveList drives(pd_numbers, pd_numbers ? count : 0);
    if (const auto answer = CheckController(cda, array_number); answer != kAllowed) return answer;
    if (const auto answer = CheckCount(cda, array_number, drives); answer != kAllowed) return answer;
    if (const auto answer = CheckLogicalDrives(cda, array_number); answer != kAllowed) return answer;
    for (const std::uint16_t drive : drives) {
        if (const auto answer = SA_CanHealArrayWithPhysicalDrive(cda, array_number, drive); answer != kAllowed) {
            return answer;
        }
    }
    return NeedsLogin(cda, array_number) ? kLoginNeeded : kAllowed;
}

SA_HEAL_RESULT SA_HealArray(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers, std::size_t count)
{
    return SA_HealArrayWithLogin(cda, array_number, pd_numbers, count, SA_ENCRYPTION_ROLE::kCryptoOfficer, nullptr);
}

SA_HEAL_RESULT SA_HealArrayWithLogin(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                     std::size_t count, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_HealArrayWithLoginSafe(cda, array_number, pd_numbers, count, role, password,
                                     password ? std::strlen(password) + 1 : 0);
}

SA_HEAL_RESULT SA_HealArrayWithLoginSafe(PCDA cda, std::uint16_t array_number, const std::uint16_t* pd_numbers,
                                         std::size_t count, SA_ENCRYPTION_ROLE role, const char* password,
                                         std::size_t password_size)
{
    const CdaLock lock(cda);
    const SA_CAN_HEAL answer = SA_CanHealArray(cda, array_number, pd_numbers, count);
    const bool needs_login = answer == SA_CAN_HEAL::kLoginNeeded;
    if (answer != SA_CAN_HEAL::kAllowed && !needs_login) return SA_HEAL_RESULT::kNothingDone;
    const Login login{role, {password, password_size}};
    if (const auto refusal = needs_login ? RefuseLogin(cda, login) : std::nullopt) return *refusal;

    const ArrayRecord array = *FindArray(cda, array_number);
    const Healing healing{cda, array_number, array, DeviceSet(DriveList(pd_numbers, count)),
                          needs_login ? &login : nullptr};
    const auto result = RewriteEach(array.logical_drives(), AfterFailure::kStop,
                                    [&](std::uint16_t number) { return HealLogicalDrive(healing, number); });
    if (result == SA_ARRAY_CHANGE_RESULT::kNothingDone) return SA_HEAL_RESULT::kNothingDone;

    for (const std::uint16_t drive : healing.replacements) {
        _SA_ClearBootVolume(cda, SA_BOOT_DEVICE_TYPE::kPhysicalDrive, drive);
    }
    SA_ReInitializeCDA(cda);
    return result == SA_ARRAY_CHANGE_RESULT::kDone ? SA_HEAL_RESULT::kDone : SA_HEAL_RESULT::kPartlyDone;
}
