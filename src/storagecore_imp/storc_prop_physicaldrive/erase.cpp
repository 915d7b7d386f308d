// How far the erasing of a drive has come.
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "storc_cda_main/long_replies.h"

using wire::ERASE_ENTRIES;
using wire::ERASE_ENTRY;
using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

constexpr std::uint8_t kAllErased = 100;

SA_ERASE_STATUS StatusOf(const ERASE_ENTRY& entry)
{
    const auto status = static_cast<SA_ERASE_STATUS>(entry.get(ERASE_ENTRY::status));
    return status <= SA_ERASE_STATUS::kAborted ? status : SA_ERASE_STATUS::kNone;
}

SA_ERASE_PATTERN PatternOf(const ERASE_ENTRY& entry)
{
    using enum SA_ERASE_PATTERN;
    constexpr std::array kBySanitizeMethod{kCryptoScramble, kBlockErase, kOverwrite, kSanitize};
    switch (entry.get(ERASE_ENTRY::kind)) {
        case wire::erase_kind::kLowLevelFormat: return kLowLevelFormat;
        case wire::erase_kind::kOnePass: return kOnePass;
        case wire::erase_kind::kTwoPasses: return kTwoPasses;
        case wire::erase_kind::kThreePasses: return kThreePasses;
        case wire::erase_kind::kSanitize:
        case wire::erase_kind::kSanitizeUnrestricted: return kBySanitizeMethod[entry.get(ERASE_ENTRY::sanitize_method)];
        default: return kUnknown;
    }
}

std::uint8_t ProgressOf(const ERASE_ENTRY& entry)
{
    switch (StatusOf(entry)) {
        case SA_ERASE_STATUS::kQueued: return 0;
        case SA_ERASE_STATUS::kErasing: return entry.get(ERASE_ENTRY::percent);
        case SA_ERASE_STATUS::kComplete: return kAllErased;
        default: return kProgressNotAvailable;
    }
}

}  // namespace

std::uint32_t SA_GetPhysicalDriveEraseInfo(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify.ValueOr(Identify::erase_running, false)) return 0;
    const auto status = Cached(cda, SA_RequestEraseStatusBuffer, &CDA::erase_status_entries);
    if (!status) return 0;

    const ERASE_ENTRY entry = status->get(ERASE_ENTRIES::entries, pd_number);
    const bool unrestricted = entry.get(ERASE_ENTRY::kind) == wire::erase_kind::kSanitizeUnrestricted;
    return erase_info::Pack(StatusOf(entry), PatternOf(entry), entry.get(ERASE_ENTRY::percent)) |
           (unrestricted ? erase_info::kUnrestricted : 0);
}

void SA_RefreshDriveEraseInfo(PCDA cda) { Invalidate(cda, CachedItem::kEraseStatus); }

std::uint8_t SA_GetPhysicalDriveEraseProgressLive(PCDA cda, std::uint16_t pd_number)
{
    if (pd_number >= kMaxPhysicalDrivesSupported) return kProgressNotAvailable;
    const CdaLock lock(cda);

    Identify identify;
    if (!SA_GetIdentifyPhysicalDriveBuffer(cda, pd_number, &identify) || !identify.get(Identify::erase_running)) {
        return kProgressNotAvailable;
    }
    const Reply status = ReadEraseStatus(cda, pd_number);
    if (pd_number >= status.view().get(wire::ERASE_STATE::wMaximumPhysicalDevicesSupported)) {
        return kProgressNotAvailable;
    }
    return ProgressOf(EraseEntries(status).get(ERASE_ENTRIES::entries, pd_number));
}
