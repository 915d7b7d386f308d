/*
 * Fills a physical drive object from the storage library through a chain of readers that share the
 * object and run in a fixed order. Early readers store the bay, media type, usage and flags, and
 * later ones use these to build the name, estimate the lifetime and settle the status. Packed
 * words from the controller are turned into property values by lookup tables, with a fallback for
 * codes the tables lack. Some readers stop early when a drive or controller has no such data,
 * which leaves their remaining fields as they were.
 */
#include <algorithm>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <cstdlib>
#include <span>

#include "model/physical_drive.h"
#include "model/value_maps.h"
#include "scan/physical_drive_maps.h"
#include "scan/reading.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/physical_device_paths.h"
#include "storagecore/physical_drive_status.h"
#include "text.h"
#include "trace.h"
#include "vek/process.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using PhysicalDrive = CVizirAzidodaZeviPhysicalDrive;
using Usage = SA_PHYSICAL_DRIVE_USAGE;

// In these tables the first row whose bit is set decides.
using BitRow = std::pair<std::uint32_t, _PROPERTY_VALUE>;

// If a drive reports several interfaces, SAS wins over SATA and SATA over NVMe.
constexpr BitRow kInterfaces[] = {{pd_info::kSas, VAL_SAS}, {pd_info::kSata, VAL_SATA}, {pd_info::kNvme, VAL_NVME}};
constexpr BitRow kMedia[] = {{pd_info::kSolidState, VAL_SSD}, {pd_info::kRotating, VAL_HDD}};
// The order of the rows is the order of importance, since only one reason can be shown. A drive
// that is being erased and also exposed to the operating system is shown as VAL_ERASING_OFFLINE.
constexpr BitRow kReasons[] = {
    {pd_status::kErasing, VAL_ERASING_OFFLINE},
    {pd_status::kInvalidSize, VAL_INVALID_DRIVE_SIZE},
    {pd_status::kFirmwareUpdateRequired, VAL_FIRMWARE_UPDATE_REQUIRED},
    {pd_status::kExposedToOs, VAL_EXPOSED_TO_OS},
    {pd_status::kMaskedWithInvalidCcm, VAL_MASKED_WITH_INVALID_CCM},
    {pd_status::kUnsupportedForConfig, VAL_UNSUPPORTED_FOR_CONFIG},
    {pd_status::kRebuildQueued, VAL_REBUILD_QUEUED},
};

// Gives kNoValue when none of the rows match, so a word of 0 never yields a real value.
_PROPERTY_VALUE FirstSet(std::span<const BitRow> rows, std::uint32_t bits)
{
    for (const auto& [bit, value] : rows) {
        if (bits & bit) return value;
    }
    return kNoValue;
}

/// MB/s by the controller's code for the rate of a SAS or SATA link.
constexpr auto kLinkSpeeds =
    MakeValueMap<std::uint8_t, std::uint32_t>({{8, 150}, {9, 300}, {10, 600}, {11, 1200}, {12, 2250}});

// Used only after PlainStatus has found nothing more pressing. HBA drives are settled there first
// and need no row; a usage that is missing here becomes VAL_UNKNOWN.
constexpr auto kStatusOfUsage = MakeValueMap<Usage, _PROPERTY_VALUE>({
    {Usage::kAutoReplaceSpare, VAL_AUTO_REPLACE_HOTSPARE},
    {Usage::kDedicatedSpare, VAL_DEDICATED_HOTSPARE},
    {Usage::kData, VAL_OPERATIONAL},
    {Usage::kActivatedSpare, VAL_OPERATIONAL},
    {Usage::kLuCacheData, VAL_OPERATIONAL},
    {Usage::kUnassigned, VAL_AVAILABLE},
});

/// What a status becomes when the drive predicts its own failure.
constexpr auto kWithSmartError = MakeValueMap<_PROPERTY_VALUE, _PROPERTY_VALUE>({
    {VAL_HBA, VAL_HBA_SMART},
    {VAL_FAILED, VAL_FAILED_SMART},
    {VAL_OFFLINE, VAL_OFFLINE_SMART},
    {VAL_MIGRATING, VAL_MIGRATING_SMART},
    {VAL_REBUILDING, VAL_REBUILDING_SMART},
    {VAL_AUTO_REPLACE_HOTSPARE, VAL_AUTO_REPLACE_HOTSPARE_SMART},
    {VAL_DEDICATED_HOTSPARE, VAL_DEDICATED_HOTSPARE_SMART},
    {VAL_OPERATIONAL, VAL_OPERATIONAL_SMART},
    {VAL_AVAILABLE, VAL_AVAILABLE_SMART},
});

void ReadPlace(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // The port's connector and the drive's own are taken to be the same, so one answer fills both
    // fields.
    drive.m_ConnectorIndex = drive.m_PortConnectorIndex = SA_GetConnectorIndexOfPhysicalDrive(cda, number);

    const auto location = [&](SA_LOCATION_FORMAT format) {
        return ReadText<kLocationBufferLength>(SA_GetPhysicalDriveLocation, cda, number, format);
    };
    drive.m_LocationText = location(SA_LOCATION_FORMAT::kFull);

    constexpr int kDecimal = 10;
    const std::string bay = location(SA_LOCATION_FORMAT::kBay);
    char* end = nullptr;
    // Reads the leading digits only, so "12A" gives bay 12. Without any digits the result is 0 and
    // the end pointer stays at the start, which is how the next line tells a missing number from a
    // real bay 0. The scan carries on either way.
    drive.m_Bay = static_cast<std::uint32_t>(std::strtol(bay.c_str(), &end, kDecimal));
    if (end == bay.c_str()) TraceCall("Scan(): got invalid_argument exception");
}

/// Of three or four words the first names the interface, as in "ATA Vendor_Series_Product".
PhysicalDrive::Model SplitModel(const std::string& text)
{
    std::vector<std::string> words;
    boost::split(words, text, boost::is_any_of(" _"));
    // Two separators in a row, or padding at the ends, make empty words. They must go before the
    // count, or "Vendor  Product" with two spaces would pass for three words.
    std::erase(words, "");
    switch (words.size()) {
        // Here there is no interface word, so the first word is the vendor. With four words, as in
        // the example above, the vendor is the second, the product the last, and the series stays
        // only in m_Text.
        case 2: return {.m_Text = text, .m_Product = words.back(), .m_Vendor = words[0]};
        case 3:
        case 4: return {.m_Text = text, .m_Product = words.back(), .m_Vendor = words[1]};
        // One word, or more than four, cannot be split with any confidence, so only the full text
        // is kept and the display name is left with the bay alone.
        default: return {.m_Text = text, .m_Product = {}, .m_Vendor = {}};
    }
}

void ReadIdentity(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    constexpr std::size_t kVersionLength = kMinGetPhysicalDriveFirmwareVersionBufferLength;
    drive.m_Model = SplitModel(ReadText<kMinGetPhysicalDriveModelBufferLength>(SA_GetPhysicalDriveModel, cda, number));
    // Uses the bay that ReadPlace stored and the model split just above, so neither may move below
    // this line.
    drive.m_Name = Format("%s %s (%d)", drive.m_Model.m_Vendor, drive.m_Model.m_Product, drive.m_Bay);
    drive.m_UniqueVolumeID =
        ReadText<kMinGetPhysicalDriveUniqueVolumeIDBufferLength>(SA_GetPhysicalDriveUniqueVolumeID, cda, number);
    drive.m_SerialNumber =
        ReadText<kMinGetPhysicalDriveSerialNumberBufferLength>(SA_GetPhysicalDriveSerialNumber, cda, number);
    drive.m_FirmwareVersion = ReadText<kVersionLength>(SA_GetPhysicalDriveFirmwareVersion, cda, number);
    drive.m_MinFirmwareVersion = ReadText<kVersionLength>(SA_GetPhysicalDriveMinFirmwareVersion, cda, number);
    drive.m_WWID = ReadWWID(SA_GetPhysicalDriveWWID, cda, number);
    drive.m_BootPriority = SA_GetPhysicalDriveBootPriority(cda, number);
}

void ReadKind(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    const std::uint32_t basic = SA_GetPhysicalDriveBasicInfo(cda, number);
    // The media type decides later whether ReadWear does anything at all.
    drive.m_InterfaceType = FirstSet(kInterfaces, basic);
    drive.m_MediaType = FirstSet(kMedia, basic);
    drive.m_RPM = SA_GetPhysicalDriveRotationalSpeed(cda, number);

    using enum SA_PHYSICAL_DRIVE_SIZE_TYPE;
    drive.m_SizeMB = ToMegabytes(SA_GetPhysicalDriveSize(cda, number, kTotalBytes));
    drive.m_ConfigurableSizeMB = ToMegabytes(SA_GetPhysicalDriveSize(cda, number, kConfigurableBytes));

    // The raw usage is kept beside its property value because PlainStatus tests the raw one.
    drive.m_Usage = SA_GetPhysicalDriveUsageInfo(cda, number);
    drive.m_UsageValue = physicalDriveUsageMap.Find(drive.m_Usage).value_or(kNoValue);
}

void ReadFlags(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // Ties the flags record to its release function, and must live until the last flag below has
    // been tested.
    const Destroyed<SA_DestroyPhysicalDriveFlagsInfo, _SA_PHYSICAL_DRIVE_FLAGS_INFO> flags(
        SA_GetPhysicalDriveFlagsInfo(cda, number));
    // The loop only appends, so without this a repeated scan would list the flags twice.
    drive.m_Flags.clear();
    for (const auto& [flag, value] : physicalDriveFlagMap) {
        if (SA_IsPhysicalDriveFlagSet(flags.get(), flag)) drive.m_Flags.push_back(value);
    }
    drive.m_HasFlag3 = SA_IsPhysicalDriveFlagSet(flags.get(), pd_flag::kSmartSupported);
}

void ReadLink(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    using namespace link_info;
    const std::uint32_t link = SA_GetPhysicalDevicePhyLinkRate(cda, number, kAnyPhyNumber);
    drive.m_LinkRateCodes = {ToUnderlying(Type(link)), PhysicalRate(link), MaximumRate(link)};
    // The raw codes above are kept for any link, but the speeds are worked out only for a link of
    // type kSas. Code 10 then gives 600 MB/s, and a code outside the table gives 0.
    if (Type(link) != SA_LINK_TYPE::kSas) return;
    drive.m_NegotiatedSpeed = kLinkSpeeds.Find(PhysicalRate(link)).value_or(0);
    drive.m_TransferSpeed = kLinkSpeeds.Find(MaximumRate(link)).value_or(0);
}

void ReadWear(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // Rotating drives, and drives whose media type is not known, get no wear figures and no
    // estimate.
    if (drive.m_MediaType != VAL_SSD) return;
    drive.m_PowerOnHours = SA_GetPhysicalDrivePowerOnHours(cda, number);
    drive.m_Utilization = SA_GetPhysicalDriveUtilization(cda, number);
    // Takes its input from the two fields just set, so it must come after them.
    drive.EstimateLifetime(VEK::now());
}

void ReadErasure(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // The status, the progress and the pattern are all parts of this one word. The pattern is read
    // only if there is an erasure to speak of.
    const std::uint32_t info = drive.m_EraseInfo = SA_GetPhysicalDriveEraseInfo(cda, number);
    drive.m_EraseStatus = eraseStatusMap.Find(erase_info::Status(info)).value_or(kNoValue);
    drive.m_EraseProgress = erase_info::Percent(info);
    if (drive.m_EraseStatus == VAL_NONE) return;
    drive.m_ErasePattern = erasePatternMap.Find(erase_info::Pattern(info)).value_or(kNoValue);
}

// The tests run from the strongest claim to the weakest and the first that holds decides. A failed
// drive that still has its rebuilding bit set is therefore VAL_FAILED. Predicted failure is left
// out here and added by the caller.
_PROPERTY_VALUE PlainStatus(const PhysicalDrive& drive)
{
    using namespace pd_status;
    const SA_PHYSICAL_DRIVE_STATUS info = drive.m_StatusInfo;
    // Comes first, so a drive in HBA use gets this status whatever its other bits say.
    if (drive.m_Usage == Usage::kHba) return VAL_HBA;
    if (info & (kFailed | kDisabled) || Severity(info) == SA_DRIVE_SEVERITY::kFailed) return VAL_FAILED;
    // Relies on the list that ReadFlags filled; before that, this test could not find the flag.
    if (std::ranges::count(drive.m_Flags, VAL_CANNOT_BE_CONFIGURED) != 0) return VAL_OFFLINE;
    if (info & kTransient) return VAL_MIGRATING;
    if (info & kRebuilding) return VAL_REBUILDING;
    return kStatusOfUsage.Find(drive.m_Usage).value_or(VAL_UNKNOWN);
}

void ReadCondition(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // Stored in the drive before PlainStatus is called, because that function reads the field and
    // not this local copy.
    const SA_PHYSICAL_DRIVE_STATUS info = drive.m_StatusInfo = SA_GetPhysicalDriveStatusInfo(cda, number);
    const _PROPERTY_VALUE status = PlainStatus(drive);
    // A worn-out drive counts as one that predicts its failure.
    drive.m_PredictiveFailure = info & (pd_status::kPredictiveFailure | pd_status::kWornOut);
    // A rebuilding drive with a predicted failure becomes VAL_REBUILDING_SMART. A status without
    // such a counterpart, like VAL_UNKNOWN, stays as it is, and the prediction then shows only in
    // m_PredictiveFailure.
    drive.m_Status = drive.m_PredictiveFailure ? kWithSmartError.Find(status).value_or(status) : status;
    drive.m_AdditionalStatus = FirstSet(kReasons, info);
    // Tests the plain status and not m_Status, which would be VAL_REBUILDING_SMART after a
    // predicted failure and make a rebuilding drive look idle.
    drive.m_Activity = status == VAL_REBUILDING ? VAL_REBUILDING : VAL_IDLE;
    drive.m_Usable = !(info & pd_status::kNotConfigurable);

    drive.m_Health = SA_GetPhysicalDriveHealth(cda, number);
    drive.m_HealthValue = HealthValue(drive.m_Health);
    const std::uint32_t temperature = SA_GetPhysicalDriveTemperatureInfo(cda, number);
    drive.m_Temperature = temperature_info::Current(temperature);
    drive.m_Temperature2 = temperature_info::Maximum(temperature);
}

void ReadEncryption(PhysicalDrive& drive, PCDA cda, std::uint16_t number)
{
    // On a controller without support for self-encrypting drives the three fields below are not
    // touched.
    if (!SA_ControllerSupportsSED(cda)) return;

    using namespace pd_encryption;
    const std::uint32_t info = SA_GetPhysicalDriveEncryptionInfo(cda, number);
    drive.m_EncryptionInfo = info;
    drive.m_SED = info & kSelfEncrypting;
    // The second test masks two bits and compares with one, so it holds only for a drive that is
    // owned and not locked. Owned and locked together do not count, unless the encrypted bit is
    // set as well.
    drive.m_Secured = info & kEncrypted || (info & (kOwned | kLocked)) == kOwned;
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviPhysicalDrive::Scan()
{
    const TracedCall call("ENTER Scan()", "LEAVE Scan() -> %d");
    // The name needs the bay, the wear the kind, and the status the kind and the flags.
    for (const auto read : {ReadPlace, ReadIdentity, ReadKind, ReadFlags, ReadLink, ReadWear, ReadErasure,
                            ReadCondition, ReadEncryption}) {
        read(*this, m_CDA, Number());
    }
    // The readers return nothing, so a value that could not be read shows up in the fields or the
    // trace, not in this result.
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
