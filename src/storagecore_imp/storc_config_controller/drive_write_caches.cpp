// Staging the policy of the drives' own write caches. An older controller has one switch for all configured drives.
#include "storagecore/features.h"
#include "storc_common/drive_write_cache.h"
#include "storc_config_controller/staged_setting.h"

using Policy = SA_DRIVE_WRITE_CACHE_POLICY;
using Usage = SA_DRIVE_WRITE_CACHE_USAGE;
using enum SA_CAN_CHANGE_DRIVE_WRITE_CACHE;

namespace {

/// The usages that `usage` stands for; none for a value without a meaning.
std::span<const Usage> Expand(Usage usage)
{
    static constexpr std::array kUsages{Usage::kConfigured, Usage::kUnconfigured, Usage::kHba};
    if (usage == Usage::kAll) return kUsages;
    return usage <= Usage::kHba ? std::span(kUsages).subspan(ToUnderlying(usage), 1) : std::span<const Usage>{};
}

SA_CAN_CHANGE_DRIVE_WRITE_CACHE CanChangePolicies(PCDA cda, Usage usage, Policy policy)
{
    const auto usages = Expand(usage);
    if (usages.empty()) return kInvalidUsage;
    if (std::ranges::none_of(usages, [cda](Usage one) { return HasDrivesOfUsage(cda, one); }))
        return kNoConnectorForUsage;
    const auto highest =
        _SA_ControllerSupportsDriveWriteCacheUnchangedPolicy(cda) ? Policy::kUnchanged : Policy::kDisabled;
    return policy <= highest ? kAllowed : kInvalidPolicy;
}

bool Store(PCDA cda, const StagedChange& change, Usage usage, Policy policy)
{
    if (!change) return false;
    const std::span policies(change->controller_drive_write_cache_policy);
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        for (std::uint8_t& of_type : policies.first(_SA_GetControllerDriveWriteCacheTypeCount(cda))) {
            for (const Usage one : Expand(usage)) of_type = WithPolicy(of_type, one, policy);
        }
    } else {
        policies.front() = ToUnderlying(policy);
    }
    change->flags.Set(ConfigurationFlag::kWriteParameters);
    return true;
}

}  // namespace

Policy SA_GetEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type, Usage usage)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return Policy::kInvalid;
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        return PolicyOfDriveType(cda, staged->controller_drive_write_cache_policy, drive_type, usage);
    }
    if (drive_type >= kMaxDriveWriteCacheTypes || usage > Usage::kHba) return Policy::kInvalid;
    return usage == Usage::kConfigured ? SA_GetEditableControllerDriveWriteCacheMode(cda) : Policy::kDefault;
}

SA_CAN_CHANGE_DRIVE_WRITE_CACHE SA_CanChangeEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                                                    Usage usage, Policy policy)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (drive_type != kAllDriveTypes) return kNotAllDriveTypes;
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) return CanChangePolicies(cda, usage, policy);
    return usage == Usage::kConfigured ? SA_CanChangeEditableControllerDriveWriteCacheMode(cda, policy) : kInvalidUsage;
}

bool SA_ChangeEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type, Usage usage, Policy policy)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerDriveWriteCachePolicy, cda, drive_type, usage,
                              policy);
    return Store(cda, change, usage, policy);
}

Policy SA_GetEditableControllerDriveWriteCacheMode(PCDA cda)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return Policy::kInvalid;
    const auto& policies = staged->controller_drive_write_cache_policy;
    return SA_ControllerSupportsDriveWriteCacheForAllDrives(cda) ? CommonPolicyOfConfiguredDrives(cda, policies)
                                                                 : static_cast<Policy>(policies.front());
}

SA_CAN_CHANGE_DRIVE_WRITE_CACHE SA_CanChangeEditableControllerDriveWriteCacheMode(PCDA cda, Policy mode)
{
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        return SA_CanChangeEditableControllerDriveWriteCachePolicy(cda, kAllDriveTypes, Usage::kConfigured, mode);
    }
    if (IsEncryptionLocked(cda)) return kModeLocked;
    if (mode != Policy::kEnabled && mode != Policy::kDisabled) return kInvalidPolicy;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (!SA_ControllerSupportsDriveWriteCache(cda)) return kUnsupported;
    return mode == SA_GetEditableControllerDriveWriteCacheMode(cda) ? kUnchanged : kAllowed;
}

bool SA_ChangeEditableControllerDriveWriteCacheMode(PCDA cda, Policy mode)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerDriveWriteCacheMode, cda, mode);
    return Store(cda, change, Usage::kConfigured, mode);
}
