#include "storc_prop_physicaldrive/mnp.h"

#include "storagecore/controller.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"
#include "wire/drive_commands.h"

using wire::MNP_STATISTICS;

namespace {

constexpr std::uint32_t kMinutesPerHour = 60;

_SA_PHYSICAL_DRIVE_MNP_STATISTICS Decode(const MNP_STATISTICS& reply)
{
    return {
        .counter_202 = reply.get(MNP_STATISTICS::counter_202),
        .counter_206 = reply.get(MNP_STATISTICS::counter_206),
        .counter_88 = reply.get(MNP_STATISTICS::counter_88),
        .counter_158 = reply.get(MNP_STATISTICS::counter_158),
        .counter_160 = reply.get(MNP_STATISTICS::counter_160),
        .counter_162 = reply.get(MNP_STATISTICS::counter_162),
        .counter_200 = reply.get(MNP_STATISTICS::counter_200),
        .counter_80 = reply.get(MNP_STATISTICS::counter_80),
        .counter_104 = reply.get(MNP_STATISTICS::counter_104),
        .counter_182 = reply.get(MNP_STATISTICS::counter_182),
        .counter_198 = reply.get(MNP_STATISTICS::counter_198),
        .counter_166 = reply.get(MNP_STATISTICS::counter_166),
        .counter_152 = reply.get(MNP_STATISTICS::counter_152),
        .counter_208 = reply.get(MNP_STATISTICS::counter_208),
        .counter_84 = reply.get(MNP_STATISTICS::counter_84),
        .counter_108 = reply.get(MNP_STATISTICS::counter_108),
        .counter_178 = reply.get(MNP_STATISTICS::counter_178),
        .counter_72 = reply.get(MNP_STATISTICS::counter_72),
        .counter_96 = reply.get(MNP_STATISTICS::counter_96),
        .counter_112 = reply.get(MNP_STATISTICS::counter_112),
        .counter_120 = reply.get(MNP_STATISTICS::counter_120),
        .counter_150 = reply.get(MNP_STATISTICS::counter_150),
        .counter_156 = reply.get(MNP_STATISTICS::counter_156),
        .service_hours = reply.get(MNP_STATISTICS::service_minutes) / kMinutesPerHour,
    };
}

}  // namespace

bool HasMnpStatistics(PCDA cda, std::uint16_t pd_number)
{
    return pd_number <= wire::kLastMnpDevice &&
           SA_PhysicalDeviceType(cda, pd_number) == SA_PHYSICAL_DEVICE_TYPE::kDrive &&
           CachedDriveIdentify(cda, pd_number).ValueOr(wire::IDENTIFY_PHYSICAL_DRIVE::stamped, false);
}

bool IsFitForMnpCommands(PCDA cda, std::uint16_t pd_number)
{
    using namespace pd_status;
    constexpr std::uint32_t kObstacles = kUnsupportedForConfig | kErasing | kTransient | kNotConfigurable;
    const SA_PHYSICAL_DRIVE_STATUS status = SA_GetPhysicalDriveStatusInfo(cda, pd_number);
    return Severity(status) <= SA_DRIVE_SEVERITY::kMinor && (status & kObstacles) == 0;
}

SA_GET_MNP_STATISTICS SA_GetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number,
                                                       _SA_PHYSICAL_DRIVE_MNP_STATISTICS* statistics)
{
    using enum SA_GET_MNP_STATISTICS;
    if (!statistics) return kNullArgument;
    if (pd_number > wire::kLastMnpDevice) return kNoStatistics;
    const auto drive = CachedDrive(cda, pd_number);
    if (!drive) return kReadFailed;
    if (!HasMnpStatistics(cda, pd_number)) return kNoStatistics;
    if (!IsFitForMnpCommands(cda, pd_number)) return kDriveUnfit;

    const BmicCommand command{wire::Bmic::kMnpStatistics, wire::DeviceIndex(pd_number, wire::mnp_statistics::kSense)};
    MNP_STATISTICS reply;
    if (!BmicRead(cda, command, reply.view())) return kReadFailed;
    *statistics = Decode(reply);
    return kSuccess;
}

std::uint32_t SA_GetPhysicalDriveMNPStatistic(PCDA cda, std::uint16_t pd_number)
{
    SA_RequestIdentifyPhysicalDriveBuffer(cda, pd_number);
    return 0;
}
