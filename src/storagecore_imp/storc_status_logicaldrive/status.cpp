// The status and the health of a logical drive, and what the surface scan has found on it.
#include "storagecore/encryption_status.h"
#include "storc_cda_main/long_replies.h"
#include "storc_prop_logicaldrive/common.h"

namespace {

using enum wire::LogicalDriveStatus;
using Status = wire::LOGICAL_DRIVE_STATUS;
using Surface = wire::SURFACE_STATUS;

// Answers queries about one logical drive, mostly from controller replies reached through the cda.
// The status query packs a state code and extra flags into one word. The health query ranks a
// state code against the two lists below, then looks at the drive's kind and its encryption. The
// surface queries use the table of the surface scan: the status word comes from the cached reply,
// the data of the last pass from a complete read.
constexpr std::array kWarningStates{
    kInterimRecovery,
    kReadyForRecovery,
    kRecovering,
    kWrongDriveReplaced,
    kDriveBadlyConnected,
    kOverheating,
    kOverheated,
    kRapidParityInitializing,
    kRapidParityInitializationQueued,
    kEncryptionKeyMissing,
    kEncryptedWhileEncryptionOff,
    kNeedsAttention,
    kNeedsAttentionToo,
    kOffline,
};

constexpr std::array kCriticalStates{kFailed, kErasing, kRejected, kNotSupported, kSedFailed};

// Leaves info untouched when one of the three table entries can't be read, but clears it when
// duration, year, month or day is zero, so that a partial date never reaches the caller. The time
// isn't tested, because a pass may have a time of zero.
SA_GET_SURFACE_ANALYSIS ReadLastPass(wire::View surface, std::uint16_t ld_number, SA_SURFACE_ANALYSIS_INFO& info)
{
    using Date = wire::SURFACE_PASS_DATE;
    const auto duration = Surface::pass_durations.Read(surface, ld_number);
    const auto date = Surface::pass_dates.Read(surface, ld_number);
    const auto time = Surface::pass_times.Read(surface, ld_number);
    if (!duration || !date || !time) return SA_GET_SURFACE_ANALYSIS::kNoData;

    info = {*duration, date->get(Date::year), date->get(Date::month), date->get(Date::day), *time};
    if (info.duration != 0 && info.year != 0 && info.month != 0 && info.day != 0) {
        return SA_GET_SURFACE_ANALYSIS::kSuccess;
    }
    info = {};
    return SA_GET_SURFACE_ANALYSIS::kNoData;
}

}  // namespace

std::uint32_t SA_GetLogicalDriveStatusInfo(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || !SA_RequestIdentifyControllerBuffer(cda) || !CachedLogicalDriveStatus(cda, ld_number)) return 0;

    const Status& status = drive->status.reply;
    std::uint32_t info = ToUnderlying(status.get(Status::status));
    // An erase replaces only an OK code, so a worse state stays visible. This must come before the
    // flags are merged, since the assignment overwrites the whole word.
    if (ld_status::Code(info) == kOk && status.get(Status::erasing)) info = ToUnderlying(kErasing);
    if (status.get(Status::resumable)) info |= ld_status::kResumable;
    if (status.get(Status::media_exchanged)) info |= ld_status::kMediaExchanged;
    return info;
}

SA_HEALTH SA_GetLogicalDriveHealth(PCDA cda, std::uint16_t ld_number)
{
    const CdaLock lock(cda);
    const SA_LOGICAL_DRIVE_STATUS code = LogicalDriveStatusCode(cda, ld_number);
    if (std::ranges::count(kWarningStates, code) != 0) return SA_HEALTH::kWarning;
    // Tested before the critical states, so a split-mirror orphan gives a warning even when its
    // code is kFailed.
    if (LogicalDriveKind(cda, ld_number) == SA_VOLUME_KIND::kSplitMirrorOrphan) return SA_HEALTH::kWarning;
    if (std::ranges::count(kCriticalStates, code) != 0) return SA_HEALTH::kCritical;
    const bool foreign_sed = (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & ld_encryption::kForeignSed) != 0;
    return foreign_sed ? SA_HEALTH::kWarning : SA_HEALTH::kOk;
}

std::uint16_t SA_GetLogicalDriveSurfaceStatus(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || LogicalDriveStatusCode(cda, ld_number) == kFailed) return 0;
    if (LogicalDriveLevel(cda, ld_number) == SA_RAID_LEVEL::kRaid0) return 0;

    const auto surface = CachedSurfaceStatus(cda);
    // An unreadable reply counts as zero entries, so every number is out of range and the view
    // below isn't reached.
    if (ld_number >= surface.ValueOr(Surface::table_entries, 0)) return 0;
    return Surface::status_words.Read(surface->view(), ld_number).value_or(0);
}

void SA_ResetSurfaceStatusInformation(PCDA cda) { Invalidate(cda, CachedItem::kSurfaceStatus); }

SA_GET_SURFACE_ANALYSIS SA_GetLogicalDriveSurfaceAnalysisInfo(PCDA cda, std::uint16_t ld_number,
                                                              SA_SURFACE_ANALYSIS_INFO* info)
{
    using Result = SA_GET_SURFACE_ANALYSIS;
    const CdaLock lock(cda);
    // The order of the checks decides which result a caller sees when several apply. On each of
    // these early returns *info keeps its old content.
    if (!SA_ControllerSupportsSurfaceAnalysisInfo(cda)) return Result::kNotSupported;
    if (!info) return Result::kNullArgument;
    if (!FindLogicalDrive(cda, ld_number)) return Result::kNoSuchDrive;
    const Reply surface = ReadCompleteSurfaceStatus(cda);
    return surface ? ReadLastPass(surface.view(), ld_number, *info) : Result::kReadFailed;
}
