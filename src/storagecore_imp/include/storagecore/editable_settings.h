// The controller's settings in the editable configuration. Each has a getter of the staged value, a check that says why
// a new value cannot be staged, and a change that runs the check and tells whether it staged the value.
//
// Without an editable configuration a getter gives what storagecore/controller_settings.h calls unavailable.
#pragma once

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"

/// The surface scan: 0 is off, 1 the highest priority, up to kMaxSurfaceScanPriority an idle delay.
using SA_SSA_PRIORITY = std::uint16_t;

/// For the settings that every controller has.
enum class SA_CAN_CHANGE_SETTING : std::uint8_t {
    // Allowed is 1, not 0, and the refusals are non-zero too. Compare an answer with kAllowed; a
    // test for non-zero would take kOutOfRange (3) for consent.
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kNoLogicalDrives = 4,
    kUnchanged = 5,
    kEncryptionLocked = 6,
};

// Agrees with SA_CAN_CHANGE_SETTING from 1 to 5 only. kUnsupported takes 6 here and moves
// kEncryptionLocked to 7, so a raw 6 means an unsupported setting in this enum and an encryption
// lock in that one. Never cast between the two.
enum class SA_CAN_CHANGE_TUNING : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kNoLogicalDrives = 4,
    kUnchanged = 5,
    kUnsupported = 6,
    kEncryptionLocked = 7,
};

// Has the same names as SA_CAN_CHANGE_TUNING in another order: kUnsupported is 4 here and 6 there,
// kNoLogicalDrives 5 and 4, kUnchanged 6 and 5. Code that logs or stores the number must keep the
// enum it came from.
enum class SA_CAN_CHANGE_SCAN_SETTING : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kUnsupported = 4,
    kNoLogicalDrives = 5,
    kUnchanged = 6,
    kEncryptionLocked = 7,
};

/// For the settings that need no logical drive.
enum class SA_CAN_CHANGE_DEVICE_SETTING : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kUnsupported = 4,
    kUnchanged = 5,
    kEncryptionLocked = 6,
};

// kNoRapidRebuild stands where other enums have kUnsupported or kNoLogicalDrives, and
// kNoLogicalDrives comes after kUnchanged, as 6. Map this enum by name, not by position.
enum class SA_CAN_CHANGE_REBUILD_PRIORITY : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kNoRapidRebuild = 4,
    kUnchanged = 5,
    kNoLogicalDrives = 6,
    kEncryptionLocked = 7,
};

// The only check in this header that has no answer for an encryption lock. It has none for absent
// logical drives either, and kUnsupported (3) and kOutOfRange (4) are swapped against
// SA_CAN_CHANGE_DEVICE_SETTING.
enum class SA_CAN_CHANGE_SURVIVAL_MODE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kUnsupported = 3,
    kOutOfRange = 4,
    kUnchanged = 5,
    kNotSettable = 6,
};

// The three checks of percentages allow with 0, and their changes succeed with 0.

enum class SA_CHANGE_PERCENT_RESULT : std::uint8_t { kStaged = 0, kRefused = 1 };

// Zero means allowed here, so code written for the enums above turns its meaning round: 1 is
// kAllowed there and kNoConfiguration here.
enum class SA_CAN_CHANGE_REBUILD_PERCENT : std::uint8_t {
    kAllowed = 0,
    kNoConfiguration = 1,
    kOutOfRange = 2,
    // 3 is left out, so kUnchanged and the answers after it sit one higher than in
    // SA_CAN_CHANGE_EXPAND_PERCENT. A raw 4 is kUnchanged for the rebuild percentage but
    // kNoLogicalDrives for the expand percentage.
    kUnchanged = 4,
    kNoLogicalDrives = 5,
    kEncryptionLocked = 6,
};

enum class SA_CAN_CHANGE_EXPAND_PERCENT : std::uint8_t {
    kAllowed = 0,
    kNoConfiguration = 1,
    kOutOfRange = 2,
    kUnchanged = 3,
    kNoLogicalDrives = 4,
    kEncryptionLocked = 5,
    kUnsupported = 6,
};

// The third numbering of the percentages: kEncryptionLocked comes second and pushes kOutOfRange to
// 3. A raw 2 is an encryption lock here, but a percentage out of range in the rebuild and expand
// enums.
enum class SA_CAN_CHANGE_SSA_PERCENT : std::uint8_t {
    kAllowed = 0,
    kNoConfiguration = 1,
    kEncryptionLocked = 2,
    kOutOfRange = 3,  ///< So is 1.
    kNoLogicalDrives = 4,
    kUnchanged = 5,
};

// 9 and 11 have no name, so the values cannot index a table without gaps. A handler should have a
// default branch for a number that it does not know.
enum class SA_CAN_CHANGE_NBWC : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kUnsupported = 3,
    kOutOfRange = 4,
    kNoLogicalDrives = 5,
    kUnchanged = 6,
    kHbaMode = 7,
    kNoCache = 8,
    kCacheDisabled = 10,
    kReadPercentOutsideLimits = 12,
    kNoCachedDrive = 13,
    kEncryptionLocked = 14,
};

// Equal to SA_CAN_CHANGE_NBWC up to kCacheDisabled (10), then different: kNoCachedDrive is 11 here
// and 13 there, and 12 is an encryption lock here but kReadPercentOutsideLimits there. Sharing one
// message table would go wrong only for these last answers, which is easy to miss.
enum class SA_CAN_CHANGE_WAIT_FOR_CACHE_ROOM : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kUnsupported = 3,
    kOutOfRange = 4,
    kNoLogicalDrives = 5,
    kUnchanged = 6,
    kHbaMode = 7,
    kNoCache = 8,
    kCacheDisabled = 10,
    kNoCachedDrive = 11,
    kEncryptionLocked = 12,
};

// Has kCacheDisabled, but no answers for HBA mode or a missing cache as the two enums above do.
// Their 7 is kHbaMode; this 7 is kCacheDisabled.
enum class SA_CAN_CHANGE_WCBT : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,
    kUnsupported = 4,
    kNoLogicalDrives = 5,
    kUnchanged = 6,
    kCacheDisabled = 7,
    kEncryptionLocked = 8,
};

enum class SA_CAN_CHANGE_READ_CACHE_PERCENT : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kOutOfRange = 3,  ///< Or no multiple of kCachePercentStep.
    kNoLogicalDrives = 4,
    kUnchanged = 5,
    kHbaMode = 6,
    kNoBackupPower = 7,
    kNoCache = 8,
    kNoCachedDrive = 9,
    kLuCacheEnabled = 10,
    kCacheDisabled = 11,
    // Apart from kOutOfRange, which also covers a value off the step: a percentage can be a proper
    // multiple of kCachePercentStep and still fall outside the limits.
    // SA_GetEditableControllerReadCachePercentLimits lets a caller see them beforehand.
    kOutsideLimits = 12,
    kEncryptionLocked = 13,
};

// There is no kOutOfRange here, so a mode without a name has no answer of its own. Many of the
// refusals depend on the state of arrays, spares and drives, so the same mode can be allowed at
// one time and refused at another.
enum class SA_CAN_CHANGE_SAM : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kUnsupported = 3,
    kArrayTransforming = 4,
    kSpareActiveForRaid0 = 5,
    kAutoReplaceSpareForRaid0 = 6,
    kUnchanged = 7,
    kNoLogicalDrives = 8,
    kDrivePredictsFailure = 9,
    kEncryptionKeyMissing = 10,
    kEncryptionLocked = 11,
};

enum class SA_CAN_CHANGE_DRIVE_WRITE_CACHE : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kUnsupported = 3,
    kUnchanged = 4,
    kInvalidPolicy = 5,
    kNoLogicalDrives = 6,
    kNotAllDriveTypes = 7,
    // Shares 7 with kNotAllDriveTypes, so a switch cannot have a case for both, and the number
    // alone does not tell them apart: look at which check was asked. A caller that wants to
    // recognize an encryption lock from the check of the mode has to test for 7 as well as 11.
    kModeLocked = 7,  ///< kEncryptionLocked, from the check of the mode on a controller without policies.
    kInvalidUsage = 8,
    kNoConnectorForUsage = 10,
    kEncryptionLocked = 11,
};

/// The only drive type whose policy can be changed.
inline constexpr std::uint8_t kAllDriveTypes = 0xFF;

// The three unfit answers go with the kind of device that was asked for: a physical drive, a
// logical drive or a remote volume. 11 has no name.
enum class SA_CAN_CHANGE_BOOT_VOLUME : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kInvalidPrecedence = 3,
    kInvalidType = 4,
    kNoNumber = 5,
    kUnsupported = 6,
    kPhysicalDriveUnfit = 7,
    kLogicalDriveUnfit = 8,
    kRemoteVolumeUnfit = 9,
    kUnchanged = 10,
    kEncryptionLocked = 12,
};

// Not a subset of SA_CAN_CHANGE_BOOT_VOLUME by number: kUnsupported is 5 here and 6 there,
// kEncryptionLocked 7 and 12. Only the first three answers agree.
enum class SA_CAN_CLEAR_BOOT_VOLUME : std::uint8_t {
    kAllowed = 1,
    kNoConfiguration = 2,
    kInvalidPrecedence = 3,
    kNothingToClear = 4,
    kUnsupported = 5,
    kEncryptionLocked = 7,
};

SC_BEGIN_INTERFACE

// Rebuilds and transformations. A percentage is rounded to one of the priorities.

SA_REBUILD_PRIORITY SA_GetEditableControllerRebuildPriority(PCDA cda);
SA_CAN_CHANGE_REBUILD_PRIORITY SA_CanChangeEditableControllerRebuildPriority(PCDA cda, SA_REBUILD_PRIORITY priority);
bool SA_ChangeEditableControllerRebuildPriority(PCDA cda, SA_REBUILD_PRIORITY priority);

// Because of the rounding, this may differ from the percentage last passed to the change. Do not
// compare the two to find out whether the change worked; use its result.
std::uint8_t SA_GetEditableControllerRebuildRatePercent(PCDA cda);
SA_CAN_CHANGE_REBUILD_PERCENT SA_CanChangeEditableControllerRebuildPercent(PCDA cda, std::uint8_t percent);
// Opposite in sense to the changes that return bool: success is kStaged, 0. The enum class does
// not convert to bool by itself, but after a cast to a number a refusal would read as true.
SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerRebuildPercent(PCDA cda, std::uint8_t percent);

SA_EXPAND_PRIORITY SA_GetEditableControllerExpandPriority(PCDA cda);
SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerExpandPriority(PCDA cda, SA_EXPAND_PRIORITY priority);
bool SA_ChangeEditableControllerExpandPriority(PCDA cda, SA_EXPAND_PRIORITY priority);

std::uint8_t SA_GetEditableControllerExpandPercent(PCDA cda);
SA_CAN_CHANGE_EXPAND_PERCENT SA_CanChangeEditableControllerExpandPercent(PCDA cda, std::uint8_t percent);
SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerExpandPercent(PCDA cda, std::uint8_t percent);

SA_SPARE_ACTIVATION_MODE SA_GetEditableControllerSAM(PCDA cda);
SA_CAN_CHANGE_SAM SA_CanChangeEditableControllerSAM(PCDA cda, SA_SPARE_ACTIVATION_MODE mode);
bool SA_ChangeEditableControllerSAM(PCDA cda, SA_SPARE_ACTIVATION_MODE mode);

// Background checks

/// All ones without an editable configuration.
std::uint32_t SA_GetEditableControllerSSAPriority(PCDA cda);
// Takes 16 bits while the getter gives 32. The getter's all ones, 0xFFFFFFFF, lie outside what a
// priority can hold, but passed on to this check they would shrink to 0xFFFF. Test for them before
// narrowing.
SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerSSAPriority(PCDA cda, SA_SSA_PRIORITY priority);
bool SA_ChangeEditableControllerSSAPriority(PCDA cda, SA_SSA_PRIORITY priority);

std::uint8_t SA_GetEditableControllerSSARatePercent(PCDA cda);
// The smallest percentages are not all alike: 1 is answered with kOutOfRange although it lies
// within 0 to 100.
SA_CAN_CHANGE_SSA_PERCENT SA_CanChangeEditableControllerSSAPercent(PCDA cda, std::uint8_t percent);
SA_CHANGE_PERCENT_RESULT SA_ChangeEditableControllerSSAPercent(PCDA cda, std::uint8_t percent);

std::uint8_t SA_GetEditableControllerPSSCount(PCDA cda);
SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerPSSCount(PCDA cda, std::uint8_t count);
bool SA_ChangeEditableControllerPSSCount(PCDA cda, std::uint8_t count);

SA_SWITCH SA_GetEditableControllerIRP(PCDA cda);
SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerIRP(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerIRP(PCDA cda, SA_SWITCH setting);

SA_SWITCH SA_GetEditableControllerInconsistencyEventNotification(PCDA cda);
SA_CAN_CHANGE_SCAN_SETTING SA_CanChangeEditableControllerInconsistencyEventNotification(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerInconsistencyEventNotification(PCDA cda, SA_SWITCH setting);

std::uint16_t SA_GetEditableControllerMNPDelay(PCDA cda);
SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerMNPDelay(PCDA cda, std::uint16_t minutes);
bool SA_ChangeEditableControllerMNPDelay(PCDA cda, std::uint16_t minutes);

// The I/O path

SA_SWITCH SA_GetEditableControllerDPO(PCDA cda);
// Answers with SA_CAN_CHANGE_TUNING, since a controller may lack this setting. The elevator sort
// below uses SA_CAN_CHANGE_SETTING, which has no kUnsupported, so the two checks need separate
// handling of 6.
SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerDPO(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerDPO(PCDA cda, SA_SWITCH setting);

SA_SWITCH SA_GetEditableControllerElevatorSort(PCDA cda);
SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerElevatorSort(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerElevatorSort(PCDA cda, SA_SWITCH setting);

SA_QUEUE_DEPTH SA_GetEditableControllerQueueDepth(PCDA cda);
SA_CAN_CHANGE_TUNING SA_CanChangeEditableControllerQueueDepth(PCDA cda, SA_QUEUE_DEPTH depth);
bool SA_ChangeEditableControllerQueueDepth(PCDA cda, SA_QUEUE_DEPTH depth);

std::uint8_t SA_GetEditableControllerFLS(PCDA cda);
// The setting is a plain byte, not an SA_SWITCH, so the compiler does not stop a caller from
// passing a number without meaning; kOutOfRange is the answer for that.
SA_CAN_CHANGE_SETTING SA_CanChangeEditableControllerFLS(PCDA cda, std::uint8_t setting);
bool SA_ChangeEditableControllerFLS(PCDA cda, std::uint8_t setting);

// Devices and power

SA_NOTIFY_ON_ANY_BROADCAST SA_GetEditableControllerNotifyOnAnyBroadcast(PCDA cda);
SA_CAN_CHANGE_DEVICE_SETTING SA_CanChangeEditableControllerNotifyOnAnyBroadcast(PCDA cda,
                                                                                SA_NOTIFY_ON_ANY_BROADCAST setting);
bool SA_ChangeEditableControllerNotifyOnAnyBroadcast(PCDA cda, SA_NOTIFY_ON_ANY_BROADCAST setting);

/// The lock that holds from the next reboot on.
SA_SANITIZE_LOCK SA_GetEditableControllerSanitizeLock(PCDA cda);
// Works on the staged lock, which counts from the next reboot. kUnchanged therefore says nothing
// about the lock in force now.
SA_CAN_CHANGE_DEVICE_SETTING SA_CanChangeEditableControllerSanitizeLock(PCDA cda, SA_SANITIZE_LOCK setting);
bool SA_ChangeEditableControllerSanitizeLock(PCDA cda, SA_SANITIZE_LOCK setting);

SA_SWITCH SA_GetEditableControllerSurvivalPowerMode(PCDA cda);
SA_CAN_CHANGE_SURVIVAL_MODE SA_CanChangeEditableControllerSurvivalPowerMode(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerSurvivalPowerMode(PCDA cda, SA_SWITCH setting);

// The controller's cache

SA_SWITCH SA_GetEditableControllerNBWC(PCDA cda);
SA_CAN_CHANGE_NBWC SA_CanChangeEditableControllerNBWC(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerNBWC(PCDA cda, SA_SWITCH setting);

SA_SWITCH SA_GetEditableControllerWaitForCacheRoom(PCDA cda);
SA_CAN_CHANGE_WAIT_FOR_CACHE_ROOM SA_CanChangeEditableControllerWaitForCacheRoom(PCDA cda, SA_SWITCH setting);
bool SA_ChangeEditableControllerWaitForCacheRoom(PCDA cda, SA_SWITCH setting);

std::uint32_t SA_GetEditableControllerWCBT(PCDA cda);
SA_CAN_CHANGE_WCBT SA_CanChangeEditableControllerWCBT(PCDA cda, std::uint32_t threshold);
bool SA_ChangeEditableControllerWCBT(PCDA cda, std::uint32_t threshold);

std::uint8_t SA_GetEditableControllerReadCachePercent(PCDA cda);
/// minimum | maximum << 8; both kNoCachePercentLimit when they cannot be told.
std::uint64_t SA_GetEditableControllerReadCachePercentLimits(PCDA cda);
/// The check below without its demand for a logical drive that uses the cache.
SA_CAN_CHANGE_READ_CACHE_PERCENT SA_CanChangeEditableControllerReadCachePercentOnEmptyConfig(PCDA cda,
                                                                                             std::uint8_t percent);
// Can answer kNoCachedDrive where the check above allows the same percentage. To read the limits
// from their getter, take the low byte as the minimum and the next byte as the maximum: 10 and 90
// would come as 10 + 90 * 256 = 23050, or 0x5A0A.
SA_CAN_CHANGE_READ_CACHE_PERCENT SA_CanChangeEditableControllerReadCachePercent(PCDA cda, std::uint8_t percent);
bool SA_ChangeEditableControllerReadCachePercent(PCDA cda, std::uint8_t percent);

// The drives' own write caches. The mode is the policy of all configured drives.

SA_DRIVE_WRITE_CACHE_POLICY SA_GetEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                                          SA_DRIVE_WRITE_CACHE_USAGE usage);
// Pass kAllDriveTypes as drive_type: it is the only type whose policy can be changed, though the
// parameter would take any byte.
SA_CAN_CHANGE_DRIVE_WRITE_CACHE SA_CanChangeEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                                                    SA_DRIVE_WRITE_CACHE_USAGE usage,
                                                                                    SA_DRIVE_WRITE_CACHE_POLICY policy);
bool SA_ChangeEditableControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                      SA_DRIVE_WRITE_CACHE_USAGE usage,
                                                      SA_DRIVE_WRITE_CACHE_POLICY policy);

SA_DRIVE_WRITE_CACHE_POLICY SA_GetEditableControllerDriveWriteCacheMode(PCDA cda);
SA_CAN_CHANGE_DRIVE_WRITE_CACHE SA_CanChangeEditableControllerDriveWriteCacheMode(PCDA cda,
                                                                                  SA_DRIVE_WRITE_CACHE_POLICY mode);
bool SA_ChangeEditableControllerDriveWriteCacheMode(PCDA cda, SA_DRIVE_WRITE_CACHE_POLICY mode);

// Boot volumes

/// kInvalidNumber unless the staged primary or secondary volume is of that type.
std::uint16_t SA_GetEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type);
// `number` means nothing without `type`, which says what kind of device it counts. The getter
// above answers for one type at a time, so finding the staged volume takes a call for each type
// until one gives something other than kInvalidNumber.
SA_CAN_CHANGE_BOOT_VOLUME SA_CanChangeEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence,
                                                                   SA_BOOT_DEVICE_TYPE type, std::uint16_t number);
bool SA_ChangeEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type,
                                           std::uint16_t number);
// Needs no device type, unlike the change: the precedence alone picks the staged volume, whatever
// its kind. With none staged there is nothing to clear, which counts as a refusal and not as
// success.
SA_CAN_CLEAR_BOOT_VOLUME SA_CanClearEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence);
bool SA_ClearEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence);

SC_END_INTERFACE
