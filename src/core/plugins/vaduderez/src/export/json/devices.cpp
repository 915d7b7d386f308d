/*
 * Writes physical drives, logical drives, arrays and batteries as members of a JSON document. The
 * public functions add members to an object that the caller has already opened in the Writer; they
 * do not open one for the device itself. Numeric values go through value maps to become texts, and
 * ArrayMembers supplies the related devices for the Layout members, where these appear by number
 * and name. Nothing is kept between calls, and the order of the statements is the order in which
 * members are handed to the Writer.
 */
#include "export/json/devices.h"

#include "export/json/texts.h"
#include "model/surface_scan.h"
#include "model/value_maps.h"

namespace ESXI_Vaduderez::json {
namespace {

using LogicalDrive = CVizirAzidodaZeviLogicalDrive;

/// A layout has one container, or names one logical drive, and always under this number.
constexpr int kLayoutNumber = 0;

// What to write for a running activity: the value of Activity, and the name of the further member
// that carries its progress.
struct Activity {
    const char* text;
    const char* progress_key;
};

// An activity that is missing here is written as idle by WriteActivity. The SMART variants have
// progress keys of their own, so the name of the progress member changes along with the activity.
constexpr auto kActivities = MakeValueMap<PI::_PROPERTY_VALUE, Activity>({
    {PI::VAL_REBUILDING, {"Rebuilding", "RebuildProgress"}},
    {PI::VAL_MIGRATING, {"Migrating", "MigratingProgress"}},
    {PI::VAL_REBUILDING_SMART, {"Rebuilding SMART", "RebuildSmartProgress"}},
    {PI::VAL_MIGRATING_SMART, {"Migrating SMART", "MigratingSmartProgress"}},
    {PI::VAL_RPI_IN_PROGRESS, {"RPI", "RPIProgress"}},
    {PI::VAL_PARITY_INIT_IN_PROGRESS, {"Initialization", "InitProgress"}},
});

/// The document's readers expect these flags as strings.
const char* FlagText(bool flag) { return flag ? "true" : "false"; }

void WriteEntry(Writer& out, std::int32_t number, const std::string& name)
{
    out.Member("@Nr", number);
    out.Member("Name", name);
}

// Serves lists of physical and of logical drives alike, because it needs no more of them than the
// number and name they have as a Device.
template <class List>
void WriteEntries(Writer& out, std::string_view key, const List& devices)
{
    out.Objects(key, devices, [&](const Device& device) { WriteEntry(out, device.m_Number, device.m_Name); });
}

// `fill` runs while the container is open, after its number is written, so whatever it writes
// belongs to the container and not to the device around it.
void WriteContainerLayout(Writer& out, std::invocable auto&& fill)
{
    out.Object("Layout", [&] {
        out.Object("Container", [&] {
            out.Member("@Nr", kLayoutNumber);
            fill();
        });
    });
}

/// A value without a text costs this member, not the document.
void WriteSurfaceScanStatus(Writer& out, const std::vector<std::int32_t>& values)
{
    // The texts are gathered before anything is written, so an unmapped value late in the list
    // cannot leave half a member behind. With one mapped and one unmapped value the loop returns
    // early and the document gets neither. An empty list leaves the member out too.
    std::vector<const char*> texts;
    for (const std::int32_t value : values) {
        const auto text = srfaceScanStatusMap.Find(value);
        if (!text) return;
        texts.push_back(*text);
    }
    if (!texts.empty()) out.Values("SurfaceScanStatus", texts);
}

// The progress is asked for only when the activity is in the map. VAL_MIGRATING gives Activity
// "Migrating" and a MigratingProgress member; an unmapped value gives "Idle" and no progress
// member.
void WriteActivity(Writer& out, const LogicalDrive& drive)
{
    const auto activity = kActivities.Find(drive.m_Activity);
    out.Member("Activity", activity ? activity->text : "Idle");
    if (activity) out.Member(activity->progress_key, drive.Progress());
}

}  // namespace

void WritePhysicalDrive(Writer& out, const CVizirAzidodaZeviPhysicalDrive& drive, const ArrayMembers& members)
{
    WriteEntry(out, drive.m_Number, drive.m_Name);
    out.Member("PortNumber", drive.m_ConnectorIndex);
    out.Member("DeviceNumber", drive.m_Number);
    out.Member("Vendor", drive.m_Model.m_Vendor);
    out.Member("Product", drive.m_Model.m_Product);
    out.Member("FirmwareVersion", drive.m_FirmwareVersion);
    out.Member("SerialNumber", drive.m_SerialNumber);
    out.Member("PhysicalSize", drive.m_SizeMB);
    out.Member("ConfigurableSize", drive.m_ConfigurableSizeMB);
    out.Member("ArrayName", drive.m_ArrayName);
    out.Member("ArrayNumber", drive.m_ArrayNumber);
    out.Member("EnclosureNumber", drive.m_EnclosureNumber);
    out.Member("RPM", drive.SpeedClass());
    // The status falls back to a text of its own when the map lacks the value. The lookups below
    // pass their result on as it is, found or not.
    out.Member("Status", kDriveStatusTexts.Find(drive.m_Status).value_or("Unknown"));
    out.Member("AdditionalStatus", kDriveAdditionalStatusTexts.Find(drive.m_AdditionalStatus));
    out.Member("Usage", kUsageTexts.Find(drive.m_UsageValue));
    out.Member("Type", kInterfaceTexts.Find(drive.m_InterfaceType));
    out.Member("MediaType", kMediaTexts.Find(drive.m_MediaType));
    out.Member("Slot", drive.m_Bay);
    out.Member("Health", kHealthTexts.Find(drive.m_HealthValue));
    out.Member("SASAddress00", drive.m_WWID);
    out.Member("TransferSpeed", drive.m_TransferSpeed);
    out.Member("NegoTransferSpeed", drive.m_NegotiatedSpeed);
    // Compares with this one value and does not use kActivities, so a drive with another activity,
    // VAL_REBUILDING_SMART included, is written as idle here.
    out.Member("Activity", drive.m_Activity == PI::VAL_REBUILDING ? "Rebuilding" : "Idle");
    out.Member("Sed", FlagText(drive.m_SED));
    out.Member("Secured", FlagText(drive.m_Secured));
    out.Member("Location", drive.m_LocationText);
    // Zero counts as no reading, so the member is left out and a drive at exactly zero degrees
    // shows no temperature either.
    if (drive.m_Temperature != 0) out.Member("Temperature", drive.m_Temperature);
    out.Member("PowerOnHours", drive.m_PowerOnHours);
    out.Member("RatedEndurancePercent", drive.m_Utilization);
    if (!drive.m_EstimatedEndOfLife.empty()) out.Member("EstimatedLifetime", drive.m_EstimatedEndOfLife);
    out.Values("GuardedArrays", drive.m_SpareOfArrays);
    // An array here, unlike the Layout object of logical drives and arrays. It gets at most one
    // entry: if several logical drives lie on the drive's array, the first of them is named.
    // Without a logical drive the callback returns before front() would read from an empty list.
    out.Array("Layout", [&] {
        const auto logical_drives = members.LogicalDrives(drive, drive.m_ArrayNumber);
        if (logical_drives.empty()) return;
        out.Object([&] { WriteEntry(out, kLayoutNumber, logical_drives.front()->m_Name); });
    });
}

void WriteLogicalDrive(Writer& out, const LogicalDrive& drive, const ArrayMembers& members)
{
    out.Member("@Nr", drive.m_Number);
    out.Member("LogDriveNumber", drive.m_Number);
    out.Member("Name", drive.m_Name);
    out.Member("LogicalSize", drive.m_SizeMB);
    out.Member("PhysicalSize", drive.m_SizeMB);
    out.Member("ArrayName", drive.m_ArrayName);
    out.Member("ArrayNumber", drive.m_ArrayNumber);
    out.Member("RAIDLevel", kRaidLevelTexts.Find(drive.m_RAIDLevel).value_or("UNKNOWN"));
    out.Member("Health", kHealthTexts.Find(drive.m_HealthValue));
    out.Member("Secured", FlagText(drive.m_Secured));
    WriteSurfaceScanStatus(out, drive.m_SurfaceScanStatus);
    // The check keeps the marker for a missing value from being turned into a text; the member is
    // then left out.
    if (drive.m_BlockSizeValue != kNoValue) out.Member("BlockSize", PI::PropertyValueToString(drive.m_BlockSizeValue));
    out.Member("Stripesize", kStripSizeTexts.Find(drive.m_StripSize));
    out.Member("Status", kLogicalDriveStatusTexts.Find(drive.m_Status));
    WriteActivity(out, drive);
    out.Member("Accelerator", kAcceleratorTexts.Find(drive.m_AcceleratorValue).value_or("None"));
    // Lists the physical drives that `members` finds for this logical drive under its array
    // number.
    WriteContainerLayout(out, [&] { WriteEntries(out, "PhysicalDrive", members.Drives(drive, drive.m_ArrayNumber)); });
}

void WriteArray(Writer& out, const CVizirAzidodaZeviArray& array, const ArrayMembers& members)
{
    out.Member("@Nr", array.m_Number);
    // The array's sizes are held in bytes and converted here, while the drives above already hold
    // theirs in megabytes.
    out.Member("FreeCapacity", ToMegabytes(array.m_Sizes.free_bytes));
    out.Member("Name", array.m_Name);
    // Comes from the array's own count of data drives, not from the length of the PhysicalDrive
    // list written below, so the two need not agree.
    out.Member("NumberOfPds", array.m_DriveCounts.data);
    out.Member("NumberOfLds", array.m_LogicalDriveCount);
    out.Member("Size", ToMegabytes(array.m_Sizes.total_bytes));
    out.Member("Status", kArrayStatusTexts.Find(array.m_Status));
    out.Member("Health", kHealthTexts.Find(array.m_HealthValue));
    out.Member("HealthRollup", kHealthTexts.Find(array.m_HealthRollupValue));
    out.Member("BlockSize", PI::PropertyValueToString(BlockSizeValue(array.m_BlockSize)));
    out.Member("SpareType", kSpareTypeTexts.Find(array.m_SpareTypeValue));
    WriteContainerLayout(out, [&] {
        WriteEntries(out, "PhysicalDrive", members.Drives(array, array.Number()));
        WriteEntries(out, "LogicalDrive", members.LogicalDrives(array, array.Number()));
    });
}

// The temperature is cast to an unsigned type, so -5 is written as 18446744073709551611, which is
// 2 to the power of 64 less 5. A reader gets the sign back by taking the number as a signed 64-bit
// value.
void WriteBattery(Writer& out, const CVizirAzidodaZeviBBU& battery)
{
    WriteEntry(out, battery.m_Number, battery.m_Name);
    out.Member("Type", battery.m_TypeText);
    // An unsigned 64-bit member, as hosts read it: a temperature below zero is written sign-extended.
    out.Member("Temperature", static_cast<std::uint64_t>(battery.m_Temperature));
    out.Member("Current", battery.m_Current);
    out.Member("Voltage", battery.m_Voltage);
    out.Member("DesignedVoltage", battery.m_DesignVoltage);
    out.Member("BBUStatus", kBatteryStatusTexts.Find(battery.m_Status));
}

}  // namespace ESXI_Vaduderez::json
