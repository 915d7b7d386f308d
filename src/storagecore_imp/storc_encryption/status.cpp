// The state of the controller's own encryption, and what it means for each logical drive.
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_table.h"
#include "storc_prop_logicaldrive/common.h"
#include "unconfirmed_values.h"

namespace {

using namespace encryption_status;
using Identify = wire::IDENTIFY_CONTROLLER;
using Status = wire::LOGICAL_DRIVE_STATUS;

template <unsigned Number>
constexpr wire::Bit<Identify::encryption_flags.offset, Number> kUnnamedFlag{};

constexpr FlagRow kIdentifyFlags[] = {
    {Identify::encryption_enabled, kEnabled},
    {Identify::local_key_management, kLocalKeyManagement},
    {Identify::recovery_question_set, kRecoveryQuestionSet},
    {Identify::encryption_configured, kConfigured},
    {Identify::key_cache_on, kKeyCacheOn},
    {Identify::user_password_set, kUserPasswordSet},
    {Identify::firmware_locked, kFirmwareLocked},
    {Identify::rekey_blocked, kRekeyBlocked},
    {Identify::plaintext_volumes_allowed, kPlaintextVolumesAllowed},
    {Identify::remote_key_set, kRemoteKeySet},
    {Identify::encryption_blocks_changes, kChangesBlocked},
    {kUnnamedFlag<17>, 0x200},
    {kUnnamedFlag<28>, 0x8000},
    {kUnnamedFlag<8>, kMasterKeyChangeBlocked},
    {kUnnamedFlag<4>, 0x40000},
    {kUnnamedFlag<5>, 0x80000},
};

constexpr FlagRow kBootPasswordFlags[] = {
    {wire::BOOT_PASSWORD_STATUS::password_set, kBootPasswordSet},
    {wire::BOOT_PASSWORD_STATUS::locked, kLocked},
    {wire::BOOT_PASSWORD_STATUS::suspended, kBootPasswordSuspended},
};

// By the controller's code.
constexpr std::uint64_t kKeyManagerModes[] = {0x200000, 0x400000, 0x800000, 0x1000000};
constexpr std::uint64_t kKeyManagerStates[] = {0x2000000, 0xC000000, 0x4000000, 0x24000000, 0x10000000, 0x20000000};

constexpr std::uint32_t kUnreadableRemoteKeyStatus = 0xFFFFFF;

constexpr FlagRow kVolatileKeyFlags[] = {
    {Status::volatile_keys, ld_encryption::kVolatileKeys},
    {Status::volatile_key_backup, ld_encryption::kVolatileKeyBackup},
};
constexpr std::uint8_t kLastVolatileKeyOperation = 4;

constexpr FlagRow kSedFlags[] = {
    {Status::sed_encrypted, ld_encryption::kSedEncrypted},
    {Status::sed_operation_pending, ld_encryption::kSedOperationPending},
};

bool HasExpressMarker(PCDA cda)
{
    const auto reply = Cached(cda, SA_RequestEncryptionPasswordRecoveryQuestion, &CDA::encryption_recovery_question);
    return reply.ValueOr(wire::ENCRYPTION_RECOVERY_QUESTION::question, {}) == unconfirmed::kExpressModeMarker;
}

std::uint64_t BootPasswordBits(PCDA cda)
{
    const auto reply = Cached(cda, SA_RequestEncryptionBootPasswordStatus, &CDA::encryption_boot_password_status);
    return reply ? CollectFlags(reply->view(), kBootPasswordFlags) : 0;
}

std::uint64_t BootBits(PCDA cda)
{
    using Boot = wire::ENCRYPTION_BOOT_STATUS;
    const auto reply = Cached(cda, SA_RequestEncryptionBootStatus, &CDA::encryption_boot_status);
    if (!reply) return 0;
    if (reply->get(Boot::state) == 0) return kBootStateZero;
    if (reply->get(Boot::state) == 1) return kBootStateOne | std::uint64_t{reply->get(Boot::flags)} << kBootFlagsShift;
    return 0;
}

std::uint64_t KeyManagerBits(PCDA cda)
{
    using KeyManager = wire::KEY_MANAGER_STATUS;
    const auto reply = Cached(cda, SA_RequestEncryptionKeyManagerStatus, &CDA::encryption_key_manager_status);
    if (!reply) return 0;
    const std::uint8_t mode = reply->get(KeyManager::mode);
    const std::uint8_t state = reply->get(KeyManager::state);
    if (mode >= std::size(kKeyManagerModes)) return 0;
    const bool has_state = mode == KeyManager::kModeWithState && state < std::size(kKeyManagerStates);
    return kKeyManagerModes[mode] | (has_state ? kKeyManagerStates[state] : 0);
}

std::uint64_t RemoteKeyBits(PCDA cda)
{
    const auto reply = Cached(cda, SA_RequestEncryptionIKekStatus, &CDA::encryption_ikek_status);
    const std::uint64_t states = reply.ValueOr(wire::IKEK_STATUS::all_states, kUnreadableRemoteKeyStatus);
    return states << kRemoteKeyStatusShift;
}

std::uint32_t ControllerKeyBits(const Status& status, SA_VOLUME_KIND kind)
{
    using namespace ld_encryption;
    if (!status.get(Status::encrypted)) return 0;
    if (kind == SA_VOLUME_KIND::kLuCache) return kEncrypted;
    return status.get(Status::encryption_flags) & (kEncrypted | kForeignKey | kBusyMask);
}

std::uint64_t VolatileKeyBits(const Status& status)
{
    using namespace ld_encryption;
    if (status.get(Status::dwFixedStructureLength) < Status::volatile_key_flags.end) return 0;
    const std::uint32_t operation = status.get(Status::volatile_key_state);
    const std::uint32_t state = kVolatileKeyIdle + (operation <= kLastVolatileKeyOperation ? operation : 0);
    return CollectFlags(status.view(), kVolatileKeyFlags) | state << kVolatileKeyStateShift;
}

/// Takes the array as it stands, since the array model asks for this while it is being built.
bool HasForeignSed(PCDA cda, std::uint16_t array_number)
{
    if (array_number >= cda->array_count) return false;
    const ArrayRecord& array = cda->array_record_list[array_number];
    for (const std::uint16_t drive : array.data_drives | array.spare_drives) {
        if (pd_encryption::IsForeign(SA_GetPhysicalDriveEncryptionInfo(cda, drive))) return true;
    }
    return false;
}

}  // namespace

std::uint64_t SA_GetControllerEncryptionStatus(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify || !SA_ControllerSupportsEncryption(cda)) return 0;

    std::uint64_t status = CollectFlags(identify->view(), kIdentifyFlags);
    if (identify->get(Identify::encryption_state) == 1) status |= kStateOne;
    if ((status & kRecoveryQuestionSet) != 0 && HasExpressMarker(cda)) status |= kExpress;
    for (const auto part : {BootPasswordBits, BootBits, KeyManagerBits, RemoteKeyBits}) status |= part(cda);
    return status;
}

std::uint32_t SA_GetLogicalDriveEncryptionInfo(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    return drive ? _SA_GetLogicalDriveEncryptionInfo(cda, ld_number) : 0;
}

std::uint32_t _SA_GetLogicalDriveEncryptionInfo(PCDA cda, std::uint16_t ld_number)
{
    const auto status = CachedLogicalDriveStatus(cda, ld_number);
    if (!status) return 0;
    const LogicalDriveRecord& drive = cda->ld_record_list[ld_number];

    std::uint64_t info = VolatileKeyBits(status->reply);
    if (SA_ControllerSupportsEncryption(cda)) info |= ControllerKeyBits(status->reply, drive.kind);
    if (SA_ControllerSupportsSEDEncryption(cda) != 0) {
        info |= CollectFlags(status->reply.view(), kSedFlags);
        if (HasForeignSed(cda, drive.array_number)) info |= ld_encryption::kForeignSed;
    }
    return static_cast<std::uint32_t>(info);
}

bool _SA_ControllerHasEncryptedLogicalDriveWithMissingKey(PCDA cda)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateControllerLogicalDrives, cda).Any([cda](std::uint16_t drive) {
        return LogicalDriveStatusCode(cda, drive) == SA_LOGICAL_DRIVE_STATUS::kEncryptionKeyMissing;
    });
}
