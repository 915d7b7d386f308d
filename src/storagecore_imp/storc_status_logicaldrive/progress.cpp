// How far the background work on a logical drive has come, by the cached status and by a fresh one.
#include "storagecore/utils.h"
#include "storc_cda_main/bmic.h"
#include "storc_common/raid_table.h"
#include "storc_prop_logicaldrive/common.h"
#include "syscore/debug.h"

namespace {

using enum wire::LogicalDriveStatus;
using Config = wire::LOGICAL_DRIVE_CONFIG;
using Status = wire::LOGICAL_DRIVE_STATUS;
using Surface = wire::SURFACE_STATUS;

constexpr std::uint8_t kNotBegun = 0;
constexpr std::uint8_t kDone = 100;

/// What the controller counts down while it works.
enum class Extent : std::uint8_t { kOneDrive, kWholeVolume };

/// One status in which a kind of work is queued, and one in which it runs.
struct Stage {
    SA_LOGICAL_DRIVE_STATUS queued;
    SA_LOGICAL_DRIVE_STATUS running;
    Extent extent;
};
using Work = std::span<const Stage>;

constexpr Stage kRebuild[] = {{kReadyForRecovery, kRecovering, Extent::kOneDrive}};
constexpr Stage kTransformation[] = {{kQueuedForExpansion, kExpanding, Extent::kWholeVolume}};
constexpr Stage kRekey[] = {{kEncodeRequested, kEncryptionMigrating, Extent::kWholeVolume},
                            {kRekeyRequested, kRekeying, Extent::kWholeVolume}};
constexpr Stage kRapidInitialization[] = {
    {kRapidParityInitializationQueued, kRapidParityInitializing, Extent::kOneDrive}};

const Stage* FindStage(Work work, SA_LOGICAL_DRIVE_STATUS code)
{
    for (const Stage& stage : work) {
        if (code == stage.queued || code == stage.running) return &stage;
    }
    return nullptr;
}

std::uint8_t __SA_CalcLogicalDriveBlockOperationProgress(std::uint64_t total, std::uint64_t left)
{
    SA_ASSERT(left <= total, "blocks_left_to_recover <= blocks_to_recover", "Recovering more blocks than on disk");
    std::uint8_t percent = kProgressNotAvailable;
    if (SA_ASSERT(total > 0, "blocks_to_recover > 0", "Failed to determine pd blocks of ld")) {
        percent = static_cast<std::uint8_t>((total - std::min(left, total)) * kDone / total);
    }
    SA_ASSERT(percent <= kDone, "progress_percent <= 100", "Invalid progress percent");
    return percent;
}

SA_LOGICAL_DRIVE_STATUS Code(const Status& status) { return status.get(Status::status); }

std::uint64_t BlocksLeft(const Status& status)
{
    return _SA_GetLogicalDriveBlocksLeftToRecover(status.get(Status::blocks_left_32),
                                                  status.get(Status::blocks_left_64));
}

std::uint64_t TotalBlocks(const Config& config, Extent extent)
{
    const auto widened = [&](auto short_field, auto long_field) -> std::uint64_t {
        return config.get(short_field) == wire::kSee64BitField ? config.get(long_field) : config.get(short_field);
    };
    return extent == Extent::kOneDrive ? widened(Config::blocks_per_drive_32, Config::blocks_per_drive_64)
                                       : widened(Config::size_blocks_32, Config::size_blocks_64);
}

std::uint8_t CachedProgress(PCDA cda, std::uint16_t ld_number, Work work)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive) return kProgressNotAvailable;
    const SA_LOGICAL_DRIVE_STATUS code = LogicalDriveStatusCode(cda, ld_number);
    const Stage* stage = FindStage(work, code);
    if (!stage) return kProgressNotAvailable;
    if (code == stage->queued) return kNotBegun;

    const std::uint64_t total = stage->extent == Extent::kOneDrive ? drive->blocks_per_drive : drive->size_blocks;
    return __SA_CalcLogicalDriveBlockOperationProgress(total, SA_GetLogicalDriveBlocksLeftToRecover(cda, ld_number));
}

/// The status counts the blocks of the current drive only. Where several can be lost, the percentage spans them all.
std::uint8_t RebuildPercent(const Status& status, const Config& config, std::uint64_t drive_blocks, std::uint64_t left)
{
    const wire::View map = Status::rebuilding_drives.Locate(status.view());
    const bool whole_map = map.size() == wire::MapBytes(wire::kDeviceNumbers);
    const std::uint32_t rebuilding = whole_map ? __SA_MemoryPopCount(map.data(), map.size()) : 0;
    const std::uint32_t redundant = config.get(Config::redundant_drive_count);
    if (rebuilding == 0 || rebuilding > redundant || redundant == 1) {
        return __SA_CalcLogicalDriveBlockOperationProgress(drive_blocks, left);
    }
    const std::uint64_t left_of_all = (left != 0 ? left : drive_blocks) + (rebuilding - 1) * drive_blocks;
    return __SA_CalcLogicalDriveBlockOperationProgress(drive_blocks * redundant, left_of_all);
}

/// Reads the configuration afresh when the work is running.
std::uint8_t ProgressByStatus(PCDA cda, std::uint16_t ld_number, const Status& status, Work work)
{
    const Stage* stage = FindStage(work, Code(status));
    if (!stage) return kProgressNotAvailable;
    if (Code(status) == stage->queued) return kNotBegun;

    Config config;
    if (!SA_GetSenseConfigurationBuffer(cda, ld_number, &config)) return kProgressNotAvailable;
    const std::uint64_t total = TotalBlocks(config, stage->extent);
    if (Code(status) == kRecovering) return RebuildPercent(status, config, total, BlocksLeft(status));
    return __SA_CalcLogicalDriveBlockOperationProgress(total, BlocksLeft(status));
}

std::uint8_t LiveProgress(PCDA cda, std::uint16_t ld_number, Work work)
{
    const CdaLock lock(cda);
    Status status;
    if (!IsLogicalDriveNumber(cda, ld_number) || !SA_GetSenseLogicalDriveStatusBuffer(cda, ld_number, &status)) {
        return kProgressNotAvailable;
    }
    return ProgressByStatus(cda, ld_number, status, work);
}

bool MayHaveParity(SA_RAID_LEVEL level) { return level == SA_RAID_LEVEL::kUnknown || IsParityLevel(level); }

/// An older controller has no table of percentages, and tells of one drive at a time.
std::uint8_t InitializationPercent(const Surface& surface, std::uint16_t ld_number)
{
    if (surface.get(Surface::dwFixedStructureLength) > Surface::initialization_percents.offset) {
        return Surface::initialization_percents.Read(surface.view(), ld_number).value_or(kProgressNotAvailable);
    }
    if (surface.get(Surface::initializing_drive) != ld_number) return kProgressNotAvailable;
    return surface.get(Surface::initializing_drive_percent);
}

}  // namespace

std::uint64_t _SA_GetLogicalDriveBlocksLeftToRecover(std::uint32_t short_count, std::uint64_t long_count)
{
    return short_count == wire::kSee64BitField && long_count != 0 ? long_count : short_count;
}

std::uint64_t SA_GetLogicalDriveBlocksLeftToRecover(PCDA cda, std::uint16_t ld_number)
{
    const auto status = CachedLogicalDriveStatus(cda, ld_number);
    return status ? BlocksLeft(status->reply) : 0;
}

std::uint8_t SA_GetLogicalDriveRebuildProgress(PCDA cda, std::uint16_t ld_number)
{
    return CachedProgress(cda, ld_number, kRebuild);
}

std::uint8_t SA_GetLogicalDriveTransformationProgress(PCDA cda, std::uint16_t ld_number)
{
    return CachedProgress(cda, ld_number, kTransformation);
}

std::uint8_t SA_GetLogicalDriveRekeyProgress(PCDA cda, std::uint16_t ld_number)
{
    return CachedProgress(cda, ld_number, kRekey);
}

std::uint8_t SA_GetLogicalDriveRebuildProgressLive(PCDA cda, std::uint16_t ld_number)
{
    return LiveProgress(cda, ld_number, kRebuild);
}

std::uint8_t SA_GetLogicalDriveTransformationProgressLive(PCDA cda, std::uint16_t ld_number)
{
    return LiveProgress(cda, ld_number, kTransformation);
}

std::uint8_t SA_GetLogicalDriveRekeyProgressLive(PCDA cda, std::uint16_t ld_number)
{
    return LiveProgress(cda, ld_number, kRekey);
}

std::uint8_t SA_GetLogicalDriveRPIProgressLive(PCDA cda, std::uint16_t ld_number)
{
    return LiveProgress(cda, ld_number, kRapidInitialization);
}

SA_PARITY_INITIALIZATION_TYPE SA_GetLogicalDriveParityInitializationType(PCDA cda, std::uint16_t ld_number)
{
    const bool rapid = FindStage(kRapidInitialization, LogicalDriveStatusCode(cda, ld_number)) != nullptr;
    return rapid ? SA_PARITY_INITIALIZATION_TYPE::kRapid : SA_PARITY_INITIALIZATION_TYPE::kDefault;
}

std::uint8_t SA_GetLogicalDriveParityInitializationProgress(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive) return kProgressNotAvailable;
    const SA_LOGICAL_DRIVE_STATUS code = LogicalDriveStatusCode(cda, ld_number);
    if (FindStage(kRapidInitialization, code)) return CachedProgress(cda, ld_number, kRapidInitialization);
    if (code == kFailed || !MayHaveParity(LogicalDriveLevel(cda, ld_number))) return kProgressNotAvailable;

    const auto surface = CachedSurfaceStatus(cda);
    if (!surface) return kProgressNotAvailable;
    const auto word = Surface::status_words.Read(surface->view(), ld_number);
    if (!word) return kProgressNotAvailable;

    const bool not_started = (*word & surface_status::kNotStarted) != 0;
    if ((*word & surface_status::kFailed) != 0) return kProgressFailed;
    if ((*word & surface_status::kComplete) != 0) return not_started ? kDone : kProgressNotAvailable;
    return not_started ? kNotBegun : InitializationPercent(*surface, ld_number);
}

std::uint8_t SA_GetLogicalDriveParityInitializationProgressLive(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    Status status;
    if (!drive || !SA_GetSenseLogicalDriveStatusBuffer(cda, ld_number, &status)) return kProgressNotAvailable;
    if (Code(status) != kOk) return ProgressByStatus(cda, ld_number, status, kRapidInitialization);
    if (!MayHaveParity(LogicalDriveLevel(cda, ld_number))) return kProgressNotAvailable;

    Surface surface;
    if (!BmicRead(cda, {wire::Bmic::kSenseSurfaceStatus}, surface.view())) return kProgressNotAvailable;
    const auto word = Surface::status_words.Read(surface.view(), ld_number);
    if (!word) return kProgressNotAvailable;

    if ((*word & surface_status::kFailed) != 0) return kProgressFailed;
    if ((*word & surface_status::kComplete) != 0) return kDone;
    if ((*word & surface_status::kParityInitializationRunning) == 0) return kNotBegun;
    return InitializationPercent(surface, ld_number);
}
