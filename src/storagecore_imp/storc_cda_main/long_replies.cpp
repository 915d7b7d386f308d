#include "storc_cda_main/long_replies.h"

#include <limits>

#include "storagecore/update_buffers.h"
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"

using wire::Bmic;
using wire::ERASE_STATE;
using wire::MIRROR_DRIVE_PAIR_INFO;
using wire::SENSE_SENSORS_INFO_FIXED;

namespace {

/// A command states its length in 16 bits.
constexpr std::uint32_t kLongestReply = std::numeric_limits<std::uint16_t>::max();

constexpr std::uint32_t kDefaultSensorCount = 32;

Reply Filled(PCDA cda, const BmicCommand& command, Reply buffer)
{
    return buffer && BmicRead(cda, command, buffer.view()) ? std::move(buffer) : Reply();
}

/// Reads with `read(size, again)`, and once more at the total length that the reply states when that is longer. The
/// reply that comes back states no more than it holds.
template <class Record, class Read>
Reply ReadWhole(std::uint32_t first_size, const Read& read)
{
    Reply reply = read(first_size, false);
    const auto stated_length = [&] { return reply.view().get(Record::dwTotalStructureLength); };
    if (stated_length() > first_size) reply = read(std::min(stated_length(), kLongestReply), true);
    if (stated_length() > reply.size()) {
        reply.view().set(Record::dwTotalStructureLength, static_cast<std::uint32_t>(reply.size()));
    }
    return reply;
}

template <class Record>
Record* HandOut(Reply reply)
{
    return reinterpret_cast<Record*>(reply.release());
}

Reply __SA_RequestCompleteSurfaceStatusBufferWithSize(PCDA cda, std::uint32_t size)
{
    Reply buffer(size);
    if (!buffer) SC_LOG_ERROR("Failed to allocate buffer of %u bytes for BMIC_SENSE_SURFACE_STATUS\n", size);
    return Filled(cda, {Bmic::kSenseSurfaceStatus}, std::move(buffer));
}

bool CheckEraseStatus(wire::View status)
{
    constexpr const char* kFunction = "SA_GetEraseStatusBuffer";
    SA_ASSERT_IN(kFunction, status.get(ERASE_STATE::wMaximumPhysicalDevicesSupported) <= kMaxPhysicalDrivesSupported,
                 "erase_status_buffer->wMaximumPhysicalDevicesSupported <= kMaxPhysicalDrivesSupported",
                 "Erase status buffer supports more pd entries than we support");
    SA_ASSERT_IN(kFunction, status.get(ERASE_STATE::wMaximumLogicalDevicesSupported) <= kMaxLogicalDrivesSupported,
                 "erase_status_buffer->wMaximumLogicalDevicesSupported <= kMaxLogicalDrivesSupported",
                 "Erase status buffer supports more ld entries than we support");
    return SA_ASSERT_IN(kFunction, status.get(ERASE_STATE::dwTotalStructureLength) > 0,
                        "erase_status_buffer->dwTotalStructureLength > 0", "Failed to get buffer size for ERASE_STATE");
}

std::uint32_t SensorCount(const Reply& reply) { return reply.view().get(SENSE_SENSORS_INFO_FIXED::number_of_sensors); }

Reply ReadMoreSensors(PCDA cda, const BmicCommand& command, std::uint32_t count)
{
    constexpr const char* kFunction = "_SA_GetSenseSensorInfoBuffer";
    SC_LOG_INFO("Detected more than %u sensors, increase default sensors count\n", kDefaultSensorCount);
    Reply reply(std::min<std::size_t>(SENSE_SENSORS_INFO_FIXED::EntryOffset(count), kLongestReply));
    if (!SA_ASSERT_IN(kFunction, reply, "return_buffer != ((void *)0)", "Failed to realloc SenseInfo") ||
        !SA_ASSERT_IN(kFunction, BmicRead(cda, command, reply.view()), "success",
                      "Failed to get sensor status buffer (on resized attempt)")) {
        return {};
    }
    SA_ASSERT_IN(kFunction, SENSE_SENSORS_INFO_FIXED::EntryOffset(SensorCount(reply)) == reply.size(),
                 "return_buffer->number_of_sensors == "
                 "((total_buffer_size-sizeof(SENSE_SENSORS_INFO_FIXED))/sizeof(SENSOR_INFO))",
                 "Failed to get sensor data for all sensors on last attempt");
    return reply;
}

}  // namespace

Reply _SA_GetCompleteSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number)
{
    using Status = wire::LOGICAL_DRIVE_STATUS;
    return ReadWhole<Status>(Status::size(), [&](std::uint32_t size, bool again) {
        if (again) {
            SC_LOG_TRACE(
                "LOGICAL_DRIVE_STATUS total structure length (%u bytes) is more than initial buffer size (%u bytes)\n",
                size, Status::size());
        }
        Reply buffer(size);
        if (!buffer) SC_LOG_ERROR("Failed to allocate buffer of %u bytes for BMIC_SENSE_LOGICAL_DRIVE_STATUS\n", size);
        return Filled(cda, {.command = Bmic::kSenseLogicalDriveStatus, .drive = ld_number}, std::move(buffer));
    });
}

Reply ReadCompleteSurfaceStatus(PCDA cda)
{
    using Status = wire::SURFACE_STATUS;
    return ReadWhole<Status>(Status::size(), [&](std::uint32_t size, bool again) {
        if (again) {
            SC_LOG_TRACE(
                "SURFACE_STATUS total structure length (%u bytes) is more than initial buffer size (%u bytes)\n", size,
                Status::size());
        }
        return __SA_RequestCompleteSurfaceStatusBufferWithSize(cda, size);
    });
}

Reply ReadEraseStatus(PCDA cda, std::uint16_t pd_number)
{
    const std::uint16_t last_wanted = std::min<std::uint16_t>(pd_number, kMaxPhysicalDrivesSupported - 1);
    return ReadWhole<ERASE_STATE>(ERASE_STATE::FirstReadSize(last_wanted), [&](std::uint32_t size, bool again) {
        Reply buffer(size);
        if (!buffer) SC_LOG_ERROR("Failed to allocate ERASE STATE buffer\n");
        Reply reply = Filled(cda, {Bmic::kSenseEraseStatus}, std::move(buffer));
        return reply && (again || CheckEraseStatus(reply.view())) ? std::move(reply) : Reply();
    });
}

wire::View EraseEntries(const Reply& erase_status)
{
    const wire::View status = erase_status.view();
    return status.sub(0, status.get(ERASE_STATE::dwTotalStructureLength)).sub(status.get(ERASE_STATE::header_length));
}

Reply _SA_GetSenseSensorInfoBuffer(PCDA cda, std::uint8_t subcommand)
{
    const BmicCommand command{.command = Bmic::kSenseSensors, .drive = wire::SensorDrive(subcommand)};
    Reply reply(SENSE_SENSORS_INFO_FIXED::EntryOffset(kDefaultSensorCount));
    if (!SA_ASSERT(reply, "return_buffer != NULL", "Failed to allocate SENSE_SENSORS_INFO_FIXED buffer")) return {};
    if (!BmicRead(cda, command, reply.view())) {
        SA_ASSERT(subcommand == wire::kAllSensors, "(success || (subcommand == 0))",
                  "Failed to get sensor status buffer");
        return {};
    }

    if (SensorCount(reply) > kDefaultSensorCount) reply = ReadMoreSensors(cda, command, SensorCount(reply));
    if (!reply || !SA_ASSERT(SENSE_SENSORS_INFO_FIXED::EntryOffset(SensorCount(reply)) <= reply.size(),
                             "return_buffer->number_of_sensors * sizeof(SENSOR_INFO) + "
                             "sizeof(SENSE_SENSORS_INFO_FIXED) <= total_buffer_size",
                             "Sense sensor info overflow")) {
        return {};
    }
    return reply;
}

Reply ReadMirrorPairs(PCDA cda, std::uint16_t ld_number)
{
    constexpr const char* kFunction = "SA_GetMirrorPairInfo";
    if (!CheckLogicalDriveNumber(ld_number)) return {};
    return ReadWhole<MIRROR_DRIVE_PAIR_INFO>(MIRROR_DRIVE_PAIR_INFO::size(), [&](std::uint32_t size, bool again) {
        if (again)
            SC_LOG_TRACE("Mirror pair information uses extended map, attempting to retrieve entire information map\n");
        Reply buffer(size);
        if (!SA_ASSERT_IN(kFunction, buffer, "drive_pair_info != NULL",
                          "Failed to allocate MIRROR_DRIVE_PAIR_INFO buffer")) {
            return buffer;
        }
        Reply reply = Filled(cda, {.command = Bmic::kSenseMirrorPairs, .drive = ld_number}, std::move(buffer));
        SA_ASSERT_IN(kFunction, reply, "success", "%s",
                     again ? "Get mirror pair info failed" : "Failed to get mirror pair information");
        return reply;
    });
}

wire::SURFACE_STATUS* SA_RequestCompleteSurfaceStatusBuffer(PCDA cda)
{
    return HandOut<wire::SURFACE_STATUS>(ReadCompleteSurfaceStatus(cda));
}

ERASE_STATE* SA_GetEraseStatusBuffer(PCDA cda, std::uint16_t pd_number)
{
    return HandOut<ERASE_STATE>(ReadEraseStatus(cda, pd_number));
}

SENSE_SENSORS_INFO_FIXED* SA_GetSenseSensorInfoBuffer(PCDA cda)
{
    return HandOut<SENSE_SENSORS_INFO_FIXED>(_SA_GetSenseSensorInfoBuffer(cda, wire::kAllSensors));
}

SENSE_SENSORS_INFO_FIXED* SA_GetSenseTemperatureSensorInfoBuffer(PCDA cda)
{
    return HandOut<SENSE_SENSORS_INFO_FIXED>(_SA_GetSenseSensorInfoBuffer(cda, wire::kTemperatureSensors));
}

MIRROR_DRIVE_PAIR_INFO* SA_GetMirrorPairInfo(PCDA cda, std::uint16_t ld_number)
{
    return HandOut<MIRROR_DRIVE_PAIR_INFO>(ReadMirrorPairs(cda, ld_number));
}
