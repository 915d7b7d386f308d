// The spares of a live array.
#include "storagecore/spares.h"

#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/update_buffers.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_array/live_array.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;
using Usage = SA_PHYSICAL_DRIVE_USAGE;

namespace {

bool IsPredictive(PCDA cda) { return SA_GetControllerSAM(cda) == SA_SPARE_ACTIVATION_MODE::kPredictive; }

/// Once a drive of RAID 0 has failed there is nothing to rebuild from, so a spare must take over before.
bool CanUseSpares(PCDA cda, std::uint16_t ld_number)
{
    // In any mode but predictive this leaves out exactly the RAID 0 logical drives; in predictive
    // mode every level passes.
    return LogicalDriveLevel(cda, ld_number) != SA_RAID_LEVEL::kRaid0 || IsPredictive(cda);
}

// Builds the range from a successor function: given the previous number, it finds the next logical
// drive of the array that can use a spare. The captures are by value because the range is returned
// and used after this call's parameters are gone.
auto LogicalDrivesUsingSpares(PCDA cda, std::uint16_t array_number)
{
    return NumberRange([=](std::uint16_t previous) {
        const auto uses_spares = [cda](std::uint16_t number) { return CanUseSpares(cda, number); };
        return LogicalDrivesOf(cda, array_number).Find(uses_spares, previous);
    });
}

// Compares the filtered count with the full count. An array with one RAID 0 and one RAID 5 drive
// gives 1 against 2 outside predictive mode, so the answer is false; in predictive mode it is 2
// against 2.
bool AllCanUseSpares(PCDA cda, std::uint16_t array_number)
{
    return LogicalDrivesUsingSpares(cda, array_number).Count() == SA_GetArrayLogicalDriveCount(cda, array_number);
}

bool IsSpareOf(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    return Enumerate(SA_EnumerateArraySpareDrives, cda, array_number).Contains(pd_number);
}

// Looks up each spare of this array in the spare lists of the others. The array itself has to be
// left out, since every one of its spares is in its own list and would count as shared.
bool _SA_ArrayHasSharedSpare(PCDA cda, std::uint16_t array_number)
{
    return Enumerate(SA_EnumerateArraySpareDrives, cda, array_number).Any([&](std::uint16_t spare) {
        return Enumerate(SA_EnumerateAllArrays, cda).Any([&](std::uint16_t other) {
            return other != array_number && IsSpareOf(cda, other, spare);
        });
    });
}

/// A spare that has failed may report no size and no kind, and is passed over.
std::uint16_t SmallestDrive(PCDA cda, std::uint16_t array_number)
{
    // Stands for "none yet", so the first working drive is taken without a size comparison. It is
    // also the result when no working drive is found, which the caller has to test for.
    std::uint16_t smallest = kInvalidPDNumber;
    for (const std::uint16_t number : Enumerate(SA_EnumerateArrayPhysicalDrives, cda, array_number)) {
        if (HasFailed(cda, number)) continue;
        if (smallest == kInvalidPDNumber ||
            LiveConfigurableBlocks(cda, number) < LiveConfigurableBlocks(cda, smallest)) {
            smallest = number;
        }
    }
    return smallest;
}

// The questions that concern the array alone, whichever drive is offered. SA_CanAddArraySpareDrive
// asks them first, so its later steps can count on a data array that exists and has room.
SA_CAN_ADD_SPARE CheckArray(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_ADD_SPARE;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (IsSedLocked(cda)) return kSedLocked;
    // The model is tested first, and the array is looked up only if the model is complete.
    if (!_SA_IsArrayModelComplete(cda) || !FindArray(cda, array_number)) return kNoSuchArray;
    if (!IsSoundButForSpares(SA_GetArrayStatusInfo(cda, array_number))) return kArrayNotOk;
    if (SA_GetArrayType(cda, array_number) != array_type::kData) return kWrongArrayType;

    const std::uint32_t counts = SA_GetArrayPhysicalDriveCounts(cda, array_number);
    // Spares and transient drives count towards the limit as well as data drives. The test is for
    // room for one more, hence >=: with a limit of 16, an array of 15 passes and one of 16 is
    // refused.
    const int drives = drive_counts::Data(counts) + drive_counts::Spares(counts) + drive_counts::Transient(counts);
    if (drives >= SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(cda)) return kTooManyDrives;
    return drive_counts::Spares(counts) >= SA_ControllerSupportsMaxSpareDriveCount(cda) ? kTooManySpares : kAllowed;
}

// Judges the drive by its present use and state. Auto-replace is the stricter type: it takes only
// an unassigned drive, while a dedicated spare may already serve another array.
SA_CAN_ADD_SPARE CheckUse(PCDA cda, std::uint16_t array_number, bool auto_replace, std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_SPARE;
    const Usage usage = SA_GetPhysicalDriveUsageInfo(cda, pd_number);
    // Has to come before the general test, so that a dedicated spare offered for auto-replace is
    // refused here and does not pass the next line.
    if (auto_replace && usage != Usage::kUnassigned) return kDriveNotUnassigned;
    if (usage != Usage::kUnassigned && usage != Usage::kDedicatedSpare) return kDriveInUse;
    if (!IsConfigurable(cda, pd_number)) return kDriveNotConfigurable;
    // The predicted failure counts only in predictive mode; otherwise a drive with this flag goes
    // on to the next checks.
    if (IsPredictive(cda) && (SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kPredictiveFailure) != 0) {
        return kPredictiveFailure;
    }
    // With no logical drive able to use a spare, SA_AddArraySpareDrive would have no record to
    // write it into.
    if (LogicalDrivesUsingSpares(cda, array_number).Count() == 0) return kOnlyRaid0;
    // A dedicated spare is content with one logical drive that can use it, but auto-replace needs
    // them all. RAID 0 beside RAID 5 outside predictive mode therefore allows the first type and
    // refuses the second.
    return auto_replace && !AllCanUseSpares(cda, array_number) ? kAutoReplaceWithRaid0 : kAllowed;
}

// Measures the drive against the smallest working drive of the array: first the kind of drive,
// then the size, then self-encryption. A spare of equal size is accepted.
SA_CAN_ADD_SPARE CheckFit(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_SPARE;
    constexpr CompatibilityRefusals<SA_CAN_ADD_SPARE> kUnlike{kBlockSizeDiffers, kConnectorKindDiffers,
                                                              kDriveTypeDiffers};
    const std::uint16_t smallest = SmallestDrive(cda, array_number);
    if (!SA_ASSERT_IN("SA_CanAddArraySpareDrive", smallest != kInvalidPDNumber, "smallest_array_pd_number != 0xFFFF",
                      "Array with no drives?")) {
        return kAllowed;
    }
    // The three refusals in kUnlike answer for the ways two drives can be unlike; an empty result
    // means that the comparison found nothing to refuse.
    if (const auto refusal = kUnlike.For(__SA_PhysicalDriveCompatWithArrayDrive(cda, smallest, pd_number))) {
        return *refusal;
    }
    if (LiveConfigurableBlocks(cda, pd_number) < LiveConfigurableBlocks(cda, smallest)) return kDriveTooSmall;
    const SedCompatibility sed = SedCompatibilityOf(cda, pd_number, _SA_GetArrayCommonSEDType(cda, array_number),
                                                    SA_GetControllerSEDEncryptionStatus(cda));
    if (sed == SedCompatibility::kTypeDiffers) return kSedTypeDiffers;
    return sed == SedCompatibility::kNotUsable ? kSedNotUsable : kAllowed;
}

// Comes last because it relies on CheckUse having let through only unassigned drives and dedicated
// spares.
SA_CAN_ADD_SPARE CheckSharing(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_SPARE;
    if (IsSpareOf(cda, array_number, pd_number)) return kAlreadySpare;
    // Only a dedicated spare can have come this far as the spare of another array.
    const bool shared_across = Enumerate(SA_EnumerateAllArrays, cda).Any([&](std::uint16_t other) {
        // Arrays may share a spare if both are SED encrypted or neither is. One array of each sort
        // is enough for a refusal.
        return IsSpareOf(cda, other, pd_number) &&
               IsArraySedEncrypted(cda, other) != IsArraySedEncrypted(cda, array_number);
    });
    return shared_across ? kSharedAcrossSedEncryption : kAllowed;
}

/// Sends the record with its working spares, as `edit` has changed them.
template <class Edit>
bool SendSpares(PCDA cda, std::uint16_t ld_number, OwnedConfiguration record, const Edit& edit)
{
    // Failed spares are dropped before the edit, so the edit works on the remaining spares and a
    // drive it adds is not put through that filter.
    Members members = MembersIn(cda, *record);
    members.spares = WithoutFailedDrives(cda, members.spares);
    edit(members.spares);
    // Cleared ahead of StoreMembers, so that no old bits remain there unless StoreMembers sets
    // them itself.
    record->set(Config::spare_map_32, 0);
    // The record is released to SA_SetConfiguration only once the members have been stored. If
    // that fails, nothing is sent and the record is freed with the parameter that owns it.
    return StoreMembers(cda, ld_number, members, *record) && SA_SetConfiguration(cda, ld_number, record.release());
}

bool AddSpare(PCDA cda, std::uint16_t ld_number, SA_SPARE_TYPE type, std::uint16_t pd_number)
{
    constexpr const char* kFunction = "SA_AddArraySpareDrive";
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    // The number is bounded only where the controller lacks the extended map. The short map holds
    // one bit per drive, so a map of 16 bytes, for example, would take the numbers 0 to 127.
    if (!SA_ASSERT_IN(kFunction, record, "ld_buffer != ((void *)0)", "Failed to get set config buffer to add spare") ||
        !SA_ASSERT_IN(kFunction, _SA_ControllerSupportsExtendedDriveMap(cda) || pd_number < 8 * wire::kShortMapBytes,
                      "pd_number < 8 * sizeof(ld_buffer->pbBigSpareAssignmentMap)",
                      "Invalid pd number for big spare assignment map")) {
        return false;
    }
    // Anything but kAutoReplace clears the flag, kNone included. The caller must therefore have
    // replaced kNone by the array's current type.
    record->set(Config::auto_replace_spares, type == SA_SPARE_TYPE::kAutoReplace);
    return SendSpares(cda, ld_number, std::move(record), [&](DeviceSet& spares) { spares.Add(pd_number); });
}

// The assertion reports a failed read but does not end the call, so the result may be empty and
// each caller has to test it.
OwnedConfiguration ReadRecord(const char* function, PCDA cda, std::uint16_t ld_number)
{
    OwnedConfiguration record = ReadConfigurationForUpdate(cda, ld_number);
    SA_ASSERT_IN(function, record, "ld_buffer != ((void *)0)", "Failed to get ld config buffer\n");
    return record;
}

bool RemoveSpare(PCDA cda, std::uint16_t ld_number, std::uint16_t pd_number)
{
    OwnedConfiguration record = ReadRecord("SA_RemoveArraySpareDrive", cda, ld_number);
    // The test of the record must stay on the left, as SendSpares dereferences it at once.
    // Removing a spare also drops the failed ones from the record.
    return record &&
           SendSpares(cda, ld_number, std::move(record), [&](DeviceSet& spares) { spares.Remove(pd_number); });
}

bool SetSpareType(PCDA cda, std::uint16_t ld_number, SA_SPARE_TYPE type)
{
    // Must precede the read: the cached configuration is marked as no longer valid before the
    // record to be changed is fetched.
    cda->ld_record_list[ld_number].valid_bits.Clear(LogicalDriveItem::kConfiguration);
    OwnedConfiguration record = ReadRecord("SA_ChangeArraySpareType", cda, ld_number);
    if (!record) return false;
    // Only the flag changes. The drive maps go back as they were read, so SendSpares is not needed
    // here.
    record->set(Config::auto_replace_spares, type == SA_SPARE_TYPE::kAutoReplace);
    return SA_SetConfiguration(cda, ld_number, record.release());
}

// A change of type leaves the drives where they are, so only the usage of each spare and the array
// model are dropped, not the whole CDA. The model goes last, after the spares have been
// enumerated.
void ForgetUsageOfSpares(PCDA cda, std::uint16_t array_number)
{
    for (const std::uint16_t spare : Enumerate(SA_EnumerateArraySpareDrives, cda, array_number)) {
        _SA_InvalidatePDRecordIDPDBuffer(cda, spare);
        cda->pd_record_list[spare].usage = Usage::kNone;
    }
    Invalidate(cda, CachedItem::kArrayModel);
}

// Runs `write` for each number and turns the combined outcome into a spare result. Callers use
// kNothingDone to tell that no cached state needs to be renewed, so a partial success must stay
// distinct from it.
template <class Numbers, class Write>
SA_SPARE_CHANGE_RESULT WriteEach(const Numbers& ld_numbers, const Write& write)
{
    const auto rewrite = [&](std::uint16_t number) { return DoneIf(write(number)); };
    switch (RewriteEach(ld_numbers, AfterFailure::kGoOnOnceBegun, rewrite)) {
        case SA_ARRAY_CHANGE_RESULT::kDone: return SA_SPARE_CHANGE_RESULT::kDone;
        case SA_ARRAY_CHANGE_RESULT::kPartlyDone: return SA_SPARE_CHANGE_RESULT::kPartlyDone;
        default: return SA_SPARE_CHANGE_RESULT::kNothingDone;
    }
}

}  // namespace

SA_CAN_ADD_SPARE SA_CanAddArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                          std::uint16_t pd_number)
{
    using enum SA_CAN_ADD_SPARE;
    // SA_AddArraySpareDrive already holds this lock when it calls here, so the lock must allow the
    // same thread to take it again.
    const CdaLock lock(cda);
    if (const auto answer = CheckArray(cda, array_number); answer != kAllowed) return answer;

    // Rejects values above the known types, which holds only as long as kDedicated is the highest
    // of them.
    if (type > SA_SPARE_TYPE::kDedicated) return kInvalidType;
    // Spares that have all failed bind the array to no type: the change drops them.
    const SA_SPARE_TYPE current = SA_GetArraySpareType(cda, array_number);
    // kNone asks for the type the array already has, which is no answer if it has none. On an
    // array with dedicated spares, kNone becomes kDedicated below and kAutoReplace is refused with
    // kTypeDiffers.
    if (type == SA_SPARE_TYPE::kNone && current == SA_SPARE_TYPE::kNone) return kTypeNeeded;
    if (type == SA_SPARE_TYPE::kAutoReplace && !SA_ControllerSupportsAutoReplaceSpares(cda)) {
        return kAutoReplaceNotSupported;
    }
    if (type == SA_SPARE_TYPE::kNone) type = current;
    if (current != SA_SPARE_TYPE::kNone && type != current) return kTypeDiffers;

    // The order matters: use first, then fit, then sharing. The first refusal is the one reported.
    SA_CAN_ADD_SPARE answer = CheckUse(cda, array_number, type == SA_SPARE_TYPE::kAutoReplace, pd_number);
    if (answer == kAllowed) answer = CheckFit(cda, array_number, pd_number);
    return answer == kAllowed ? CheckSharing(cda, array_number, pd_number) : answer;
}

SA_SPARE_CHANGE_RESULT SA_AddArraySpareDrive(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type,
                                             std::uint16_t pd_number)
{
    using enum SA_SPARE_CHANGE_RESULT;
    const CdaLock lock(cda);
    if (SA_CanAddArraySpareDrive(cda, array_number, type, pd_number) != SA_CAN_ADD_SPARE::kAllowed) return kNothingDone;

    // Settled once, before the first write, so that every record gets the same type and AddSpare
    // never sees kNone from an array that has spares.
    if (type == SA_SPARE_TYPE::kNone) type = SA_GetArraySpareType(cda, array_number);
    const auto result = WriteEach(LogicalDrivesUsingSpares(cda, array_number),
                                  [&](std::uint16_t number) { return AddSpare(cda, number, type, pd_number); });
    // Nothing was written, so the boot setting and the cached state still hold. A partial success
    // goes on, because some records have changed.
    if (result == kNothingDone) return result;
    _SA_ClearBootVolume(cda, SA_BOOT_DEVICE_TYPE::kPhysicalDrive, pd_number);
    SA_ReInitializeCDA(cda);
    return result;
}

// Asks no question about the drive's own health, so a failed spare can be removed as long as the
// array still lists it.
SA_CAN_REMOVE_SPARE SA_CanRemoveArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_CAN_REMOVE_SPARE;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (IsSedLocked(cda)) return kSedLocked;
    if (!IsSoundButForSpares(LiveArrayStatus(cda, array_number))) return kArrayNotOk;
    if (SA_GetArrayType(cda, array_number) != array_type::kData) return kWrongArrayType;
    return IsSpareOf(cda, array_number, pd_number) ? kAllowed : kNotASpare;
}

SA_SPARE_CHANGE_RESULT SA_RemoveArraySpareDrive(PCDA cda, std::uint16_t array_number, std::uint16_t pd_number)
{
    using enum SA_SPARE_CHANGE_RESULT;
    const CdaLock lock(cda);
    if (SA_CanRemoveArraySpareDrive(cda, array_number, pd_number) != SA_CAN_REMOVE_SPARE::kAllowed) return kNothingDone;

    // Goes through all logical drives and not just those that can use spares now, so a spare still
    // held in the record of a RAID 0 drive is taken out too.
    const auto result = WriteEach(LogicalDrivesOf(cda, array_number),
                                  [&](std::uint16_t number) { return RemoveSpare(cda, number, pd_number); });
    if (result != kNothingDone) SA_ReInitializeCDA(cda);
    return result;
}

// The type asked for is judged before the state of the array, so an unsuitable type is reported
// even if the array is not in order.
SA_CAN_CHANGE_SPARE_TYPE SA_CanChangeArraySpareType(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type)
{
    using enum SA_CAN_CHANGE_SPARE_TYPE;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (drive_counts::Spares(SA_GetArrayPhysicalDriveCounts(cda, array_number)) == 0) return kNoSpares;
    // An equal type ends here, so the branches below deal with real changes only. kNone falls
    // through to kInvalidType: spares are taken away by removal, not by a change of type.
    if (type == SA_GetArraySpareType(cda, array_number)) return kUnchanged;
    if (type == SA_SPARE_TYPE::kAutoReplace) {
        if (!SA_ControllerSupportsAutoReplaceSpares(cda)) return kAutoReplaceNotSupported;
        // An auto-replace spare may belong to one array only, the same rule by which CheckUse
        // demands an unassigned drive.
        if (_SA_ArrayHasSharedSpare(cda, array_number)) return kSharedSpare;
        if (!AllCanUseSpares(cda, array_number)) return kAutoReplaceWithRaid0;
    } else if (type != SA_SPARE_TYPE::kDedicated) {
        return kInvalidType;
    }
    // Stricter than adding or removing, which go by IsSoundButForSpares: here the status must be
    // exactly kOk.
    return LiveArrayStatus(cda, array_number) == array_status::kOk ? kAllowed : kArrayNotOk;
}

SA_SPARE_CHANGE_RESULT SA_ChangeArraySpareType(PCDA cda, std::uint16_t array_number, SA_SPARE_TYPE type)
{
    using enum SA_SPARE_CHANGE_RESULT;
    const CdaLock lock(cda);
    if (SA_CanChangeArraySpareType(cda, array_number, type) != SA_CAN_CHANGE_SPARE_TYPE::kAllowed) return kNothingDone;

    const auto result = WriteEach(LogicalDrivesOf(cda, array_number),
                                  [&](std::uint16_t number) { return SetSpareType(cda, number, type); });
    // Done after a partial success too, since the spares of the records already written have
    // changed their type.
    if (result != kNothingDone) ForgetUsageOfSpares(cda, array_number);
    return result;
}
