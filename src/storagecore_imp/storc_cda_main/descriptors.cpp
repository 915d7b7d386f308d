// What the controller's two LUN reports add to the data area: the address of each device, and the remote volumes.
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"
#include "syscore/descriptor_list.h"

namespace {

struct LogicalReport : wire::Record<8> {
    static constexpr wire::BigEndian<std::uint32_t, 0> list_length{};
};

struct LogicalReportEntry : wire::Record<24> {
    static constexpr wire::U8<4> kind{};
    static constexpr wire::Bytes<8, 8> unique_id{};

    static constexpr std::uint8_t kRemote = 1;
};

/// The controller's own logical drives, and 16 on each of 512 remote targets.
constexpr std::size_t kMaxReportEntries = kMaxLogicalDrivesSupported + 512 * 16;

std::uint16_t NumberOf(const DeviceDescriptor* descriptor)
{
    return syscore::GetProperty<std::uint16_t>(descriptor, kDevicePropertyNumber).value_or(kInvalidNumber);
}

void AttachPhysicalDriveDescriptors(CDA& cda)
{
    for (PhysicalDriveRecord& drive : cda.pd_record_list) drive.descriptor.reset();
    for (const DeviceDescriptor* descriptor :
         syscore::OwnedDescriptorList(SC_CreateAllPhysicalDeviceDescriptorList(cda.descriptor.get()))) {
        const std::uint16_t number = NumberOf(descriptor);
        if (number >= kMaxPhysicalDrivesSupported) {
            SC_LOG_ERROR("Invalid PD descriptor for pd:%u\n", number);
        } else if (syscore::OwnedDescriptor& copy = cda.pd_record_list[number].descriptor; !copy) {
            copy.reset(SC_CopyDeviceDescriptor(descriptor));
            SA_ASSERT_IN("SA_RequestPhysicalDriveDescriptors", copy, "descriptor_copy != NULL",
                         "Failed to allocate descriptor for pd:%u", number);
        }
    }
}

void AttachLogicalDriveDescriptors(CDA& cda)
{
    for (LogicalDriveRecord& drive : cda.ld_record_list) drive.descriptor.reset();
    std::array<std::uint16_t, kMaxLogicalDrivesSupported> numbers{};
    std::uint16_t count = 0;
    for (const std::uint16_t number : ConfiguredLogicalDrives(cda)) numbers[count++] = number;
    if (count != cda.data_ld_count + cda.cache_ld_count) return;

    // By number, not by position: the list leaves out a descriptor for which it had no memory.
    for (const DeviceDescriptor* descriptor : syscore::OwnedDescriptorList(
             SC_CreateLogicalDeviceDescriptorList(cda.descriptor.get(), numbers.data(), count))) {
        const std::uint16_t number = NumberOf(descriptor);
        if (number < kMaxLogicalDrivesSupported)
            cda.ld_record_list[number].descriptor.reset(SC_CopyDeviceDescriptor(descriptor));
    }
}

bool ReadRemoteVolumes(CDA& cda)
{
    cda.remote_volume_count = 0;
    const syscore::Owned<std::uint8_t> report(CISS_Report_LogicalEx(cda.descriptor.get()));
    if (!report) return false;
    const std::size_t count =
        wire::View(report.get(), LogicalReport::kSize).get(LogicalReport::list_length) / LogicalReportEntry::kSize;
    if (!SA_ASSERT_IN("SA_RequestRemoteVolumeRecords", count <= kMaxReportEntries,
                      "num_ld_entries <= (64 + ((513 - 1) * 16))", "Too many entries in CISS REPORT LOG")) {
        return false;
    }

    wire::View entries(report.get() + LogicalReport::kSize, count * LogicalReportEntry::kSize);
    for (; !entries.empty() && cda.remote_volume_count < kMaxRemoteVolumesSupported;
         entries = entries.sub(LogicalReportEntry::kSize)) {
        if (entries.get(LogicalReportEntry::kind) != LogicalReportEntry::kRemote) continue;
        RemoteVolumeRecord& volume = cda.remote_volume_records[cda.remote_volume_count++];
        std::ranges::copy(entries.get(LogicalReportEntry::unique_id), volume.device_unique_id.begin());
    }
    return true;
}

}  // namespace

bool SA_RequestPhysicalDriveDescriptors(PCDA cda)
{
    return Ensure(cda, CachedItem::kPhysicalDriveDescriptors, [cda] {
        if (!SA_RequestIdentifyControllerBuffer(cda)) return false;
        AttachPhysicalDriveDescriptors(*cda);
        return true;
    });
}

bool SA_RequestLogicalDriveDescriptors(PCDA cda)
{
    return Ensure(cda, CachedItem::kLogicalDriveDescriptors, [cda] {
        if (!SA_RequestArrayConfigurationInformation(cda)) return false;
        AttachLogicalDriveDescriptors(*cda);
        return true;
    });
}

bool SA_RequestRemoteVolumeRecords(PCDA cda)
{
    return Ensure(cda, CachedItem::kRemoteVolumes, [cda] { return ReadRemoteVolumes(*cda); });
}
