// What the operations on self-encrypting drives share. The caller holds `cda_lock`.
#pragma once

#include "storagecore/features.h"
#include "storagecore/sed_encryption.h"
#include "storc_cda_main/cached.h"
#include "storc_common/credential.h"
#include "wire/managed_sed.h"

inline BmicCommand SedCommand(std::uint32_t sub_command) { return {wire::Bmic::kManagedSed, sub_command}; }

inline bool CanManageSeds(PCDA cda) { return SA_ControllerSupportsSEDEncryption(cda) != 0; }
inline SA_SED_MODE SedMode(PCDA cda) { return sed_status::Mode(SA_GetControllerSEDEncryptionStatus(cda)); }
inline bool IsSedManagementOff(PCDA cda) { return SedMode(cda) == SA_SED_MODE::kOff; }

/// Whether the controller has any of these sed_status bits.
inline bool HasSedStatus(PCDA cda, std::uint64_t bits)
{
    return (SA_GetControllerSEDEncryptionStatus(cda) & bits) != 0;
}

inline constexpr std::uint64_t kSedSettingsBlocked = sed_status::kBusyMask | sed_status::kChangesBlocked;
inline constexpr std::uint64_t kSedDrivesBlocked = kSedSettingsBlocked | sed_status::kLocked;

/// Neither a text nor a size.
inline bool IsOmitted(const Credential& text) { return !text.IsGiven() && text.size() == 0; }
/// A text without a size, or a size without a text.
inline bool IsOneSided(const Credential& text) { return !IsOmitted(text) && !text.IsUsable(); }

inline bool IsValidMasterKey(PCDA cda, SA_SED_MODE mode, const Credential& key)
{
    return SA_CheckSEDEncryptionMasterKey(cda, mode, key.data(), key.length()) == 0;
}

inline bool IsValidAdapterPassword(PCDA cda, const Credential& password)
{
    return SA_CheckSEDEncryptionAdapterPassword(cda, password.data(), password.length()) == 0;
}

/// For a record that a caller has fetched for update. Accepts null.
template <class Record>
void WipeAndFree(Record* record)
{
    if (const syscore::Owned<Record> owned{record}) Wipe(*owned);
}
