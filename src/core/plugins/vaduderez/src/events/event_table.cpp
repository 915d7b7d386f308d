/*
 * Pairs the three codes of a controller's event with the host's event id, a severity and, where
 * the message carries details, a rule for reading them. The conversion looks a record's codes up
 * here and then applies the rule's keywords in order, beginning with placeholder 2. Rows share the
 * rules by address, so a change to one rule changes each event that refers to it. The data is
 * constant, so lookups need no lock.
 */
#include "events/event_table.h"

#include <utility>

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using Source = Placeholders::Source;

// The row alone decides the severity, whatever the message says: {5, 0, 0} stays information for
// each new state that it reports.
constexpr _SEVERITY kInfo = SEVERITY_INFORMATION;
constexpr _SEVERITY kWarning = SEVERITY_WARNING;
constexpr _SEVERITY kError = SEVERITY_ERROR;

// The position in the list decides the placeholder: " Port=1I Box=2 Bay=4" gives "1I", "2" and "4"
// for placeholders 2, 3 and 4. A keyword that is not found leaves its own placeholder unset, and
// the later ones do not move up.
constexpr Placeholders kBay{{"Port", "Box", "Bay"}};
constexpr Placeholders kBox{{"Port", "Box"}};
// The "-" is a keyword like the others: it needs white space before it, and the word behind it
// becomes placeholder 4. " Port 1I storage system 2 - 3" gives "1I", "2" and "3".
constexpr Placeholders kModule{{"Port", "storage system", "-"}};
// A value ends at the first character that is not a letter, digit, underscore, colon or dot: "
// attached to 1I:2, ok" gives "1I:2".
constexpr Placeholders kCable{{"attached to"}};
// Here the status is placeholder 3, while in the next rule it is placeholder 2.
constexpr Placeholders kCacheOff{{"disable_code", "status"}};
constexpr Placeholders kCacheOn{{"status"}};
// Uses all five places. "Port" takes its first match, so it relies on the plain port coming before
// "Port on Module" in the message; otherwise it would read "on".
constexpr Placeholders kPhyLink{{"Port", "Box", "Exp", "Phy", "Port on Module"}};
// Placeholder 5 is the value behind the second "Phy": " Phy 3 Phy 7" gives "7". With a single
// "Phy" it stays unset.
constexpr Placeholders kPhyDisabled{{"Port", "Box", "Device", {"Phy", 2}}};
// The empty braces leave all the keywords null, so placeholder 2 is the only one filled.
constexpr Placeholders kPhyErrors{{}, Source::kBehindExceeded};
constexpr Placeholders kPort{{"Port"}};
// With the device first, port and box are placeholders 3 and 4, one later than in the rules that
// begin with "Port".
constexpr Placeholders kSep{{"Device", "Port", "Box"}};
constexpr Placeholders kBoxOnly{{"Box"}};
// The cut at the comma matters because the first match wins. In "Over Controller limit, Controller
// 1 Sensor 2 Temp 90 Limit 85" the uncut text would give "limit" for "Controller"; the cut one
// gives "1", "2", "90" and "85".
constexpr Placeholders kSensor{{"Controller", "Sensor", "Temp", "Limit"}, Source::kFromFirstComma};
// The colons belong to the keywords. Without them the colon itself would be taken as the value,
// since it is a character that values may contain.
constexpr Placeholders kPowerMode{{"Power Mode:", "Next Mode:", "Warning:", "D-State:", "P-Rate:"}};
// Dots are part of a value, so " ver 1.20" gives "1.20" whole.
constexpr Placeholders kFirmware{{"model", "ver"}};
// The empty keyword reads the first word, which moves the location to placeholders 3 to 5: "5%
// left, Port=1I Box=2 Bay=3" gives "5", "1I", "2" and "3".
constexpr Placeholders kWear{{"", "Port", "Box", "Bay"}};
constexpr Placeholders kNewState{{"logical drive", "new state"}};
constexpr Placeholders kVolume{{"logical drive"}};
constexpr Placeholders kRebuild{{"LDrv", "Port", "Box", "Bay"}};
constexpr Placeholders kBlock{{"LDrv", "LBA"}};
// The value is read behind the word, not before it: " passes=12" gives "12".
constexpr Placeholders kPasses{{"LDrv", "passes"}};
constexpr Placeholders kLuCache{{"primary volume", "cache volume"}};
// A value such as "0x13" is read whole, since "x" is a letter.
constexpr Placeholders kLockup{{"Lockup code", "Detail"}};
// Only the number is kept: " starts in 30 seconds" gives "30".
constexpr Placeholders kCountdown{{"starts in"}};

// Each key is class, subclass and detail code, in that order. The search takes the first equal
// key, so a second row with the same codes would never be reached; apart from that, the order of
// rows has no effect. A row without a rule leaves placeholders 2 to 6 unset.
constexpr std::pair<EvtKey, EvtDef> evtDefMap[] = {
    {{0, 0, 0}, {EVT_VADUDEREZ_NO_AVAILABLE_EVENT, kInfo}},
    {{0, 0, 1}, {EVT_VADUDEREZ_EVENT_NOTIFIER_DISABLED, kInfo}},
    {{0, 0, 2}, {EVT_VADUDEREZ_ASYNCHRONOUS_EVENT_TIMEOUT_REACHED, kInfo}},
    {{0, 0, 3}, {EVT_VADUDEREZ_SOFT_RESET_IS_ABOUT_TO_TAKE_PLACE, kInfo}},
    {{0, 0, 4}, {EVT_VADUDEREZ_FW_FLASH_IS_ABOUT_TO_BE_PERFORMED, kInfo}},
    {{0, 1, 0}, {EVT_VADUDEREZ_EVENT_QUEUE_OVERFLOW, kInfo}},
    {{1, 0, 0}, {EVT_VADUDEREZ_PHYSICAL_DISK_REMOVED, kInfo, &kBay}},
    {{1, 0, 1}, {EVT_VADUDEREZ_PHYSICAL_DISK_INSERTED, kInfo, &kBay}},
    {{1, 1, 0}, {EVT_VADUDEREZ_ENCLOSURE_POWER_SUPPLY_REMOVED, kInfo, &kBox}},
    {{1, 1, 1}, {EVT_VADUDEREZ_ENCLOSURE_POWER_SUPPLY_INSERTED, kInfo, &kBox}},
    {{1, 2, 0}, {EVT_VADUDEREZ_ENCLOSURE_FAN_MODULE_REMOVED, kInfo, &kModule}},
    {{1, 2, 1}, {EVT_VADUDEREZ_ENCLOSURE_FAN_MODULE_INSERTED, kInfo, &kModule}},
    {{1, 5, 0}, {EVT_VADUDEREZ_NON_DISK_DEVICE_REMOVED, kInfo, &kBay}},
    {{1, 5, 1}, {EVT_VADUDEREZ_NON_DISK_DEVICE_INSERTED, kInfo, &kBay}},
    {{1, 6, 0}, {EVT_VADUDEREZ_ENCLOSURE_REMOVED, kError, &kBay}},
    {{1, 6, 1}, {EVT_VADUDEREZ_ENCLOSURE_ADDED, kInfo, &kBay}},
    {{1, 6, 2}, {EVT_VADUDEREZ_ENCLOSURE_REDUNDANT_IO_MODULE_OR_PATH_REMOVED, kWarning, &kBay}},
    {{1, 6, 3}, {EVT_VADUDEREZ_ENCLOSURE_REDUNDANT_IO_MODULE_OR_PATH_ADDED, kInfo, &kBay}},
    {{1, 6, 4}, {EVT_VADUDEREZ_ENCLOSURE_REPAIRED, kInfo, &kBay}},
    {{1, 6, 5}, {EVT_VADUDEREZ_ENCLOSURE_REDUNDANT_IO_MODULE_REPAIRED, kInfo, &kBay}},
    {{1, 7, 0}, {EVT_VADUDEREZ_REDUNDANT_PATH_REMOVED, kWarning, &kBay}},
    {{2, 0, 1}, {EVT_VADUDEREZ_CABLE_MANAGEMENT_INTERFACE_FAILURE, kError, &kCable}},
    {{2, 0, 2}, {EVT_VADUDEREZ_CABLE_IS_REPORTING_LINK_ERRORS, kWarning, &kCable}},
    {{2, 0, 3}, {EVT_VADUDEREZ_CABLE_CONFIGURATION_HAS_FAILED, kError, &kCable}},
    {{2, 1, 0}, {EVT_VADUDEREZ_ECC_ERROR_LIMIT_EXCEEDED, kError}},
    {{2, 2, 0}, {EVT_VADUDEREZ_FAN_FAILURE, kWarning, &kBay}},
    {{2, 2, 1}, {EVT_VADUDEREZ_FAN_DEGRADED, kWarning, &kBay}},
    {{2, 2, 2}, {EVT_VADUDEREZ_FAN_IS_NOW_OK, kInfo, &kBay}},
    {{2, 4, 0}, {EVT_VADUDEREZ_CACHE_PERMANENTLY_DISABLED, kWarning, &kCacheOff}},
    {{2, 4, 1}, {EVT_VADUDEREZ_CACHE_ENABLED, kInfo, &kCacheOn}},
    {{2, 4, 2}, {EVT_VADUDEREZ_CACHE_TEMPORARILY_DISABLED_DUE_TO_MISSING_POWER_SOURCE, kInfo, &kCacheOff}},
    {{2, 4, 6}, {EVT_VADUDEREZ_ATTACHED_CACHE_MODULE_IS_INCOMPATIBLE, kInfo}},
    {{2, 6, 10}, {EVT_VADUDEREZ_EXPANDER_PHY_LINK_DOWN, kInfo, &kPhyLink}},
    {{2, 6, 11}, {EVT_VADUDEREZ_EXPANDER_PHY_LINK_UP, kInfo, &kPhyLink}},
    {{2, 6, 12}, {EVT_VADUDEREZ_EXPANDER_PHY_DISABLED_DUE_TO_EXCESSIVE_LINK_ERRORS, kWarning, &kPhyDisabled}},
    {{2, 6, 13}, {EVT_VADUDEREZ_PHY_ERROR_THRESHOLD_EXCEEDED, kWarning, &kPhyErrors}},
    {{2, 7, 0}, {EVT_VADUDEREZ_UNSUPPORTED_CABLING_DETECTED, kError, &kPort}},
    {{2, 9, 0}, {EVT_VADUDEREZ_SEP_REPAIRED, kInfo, &kSep}},
    {{2, 9, 1}, {EVT_VADUDEREZ_SEP_FAILED, kWarning, &kSep}},
    {{2, 9, 2}, {EVT_VADUDEREZ_ALL_SEP_DEVICES_FOR_AN_ENCLOSURE_HAVE_FAILED, kError, &kBoxOnly}},
    {{2, 10, 0}, {EVT_VADUDEREZ_CONTROLLER_ENCRYPTION_HARDWARE_FAILED, kError}},
    {{2, 11, 0}, {EVT_VADUDEREZ_DETAIL_GB_INIT, kInfo}},
    {{2, 11, 1}, {EVT_VADUDEREZ_DETAIL_GB_CHARGED, kInfo}},
    {{2, 11, 2}, {EVT_VADUDEREZ_DETAIL_GB_LEARN_START, kInfo}},
    {{2, 11, 3}, {EVT_VADUDEREZ_DETAIL_GB_LEARN_PASS, kInfo}},
    {{2, 11, 4}, {EVT_VADUDEREZ_DETAIL_GB_LEARN_FAIL, kError}},
    {{2, 11, 5}, {EVT_VADUDEREZ_DETAIL_GB_TEMP_MAX, kError}},
    {{2, 11, 6}, {EVT_VADUDEREZ_DETAIL_GB_TEMP_WARN, kWarning}},
    {{2, 11, 7}, {EVT_VADUDEREZ_DETAIL_GB_TEMP_OK, kInfo}},
    {{2, 11, 8}, {EVT_VADUDEREZ_DETAIL_GB_VOLT_HIGH, kError}},
    {{2, 11, 9}, {EVT_VADUDEREZ_DETAIL_GB_VOLT_OK, kInfo}},
    {{2, 11, 10}, {EVT_VADUDEREZ_DETAIL_GB_CUR_MAX, kError}},
    {{2, 11, 11}, {EVT_VADUDEREZ_DETAIL_GB_CUR_OK, kInfo}},
    {{2, 11, 12}, {EVT_VADUDEREZ_DETAIL_GB_LIFE_LOW, kWarning}},
    {{2, 11, 13}, {EVT_VADUDEREZ_DETAIL_GB_LIFE_END, kError}},
    {{2, 11, 14}, {EVT_VADUDEREZ_DETAIL_GB_FAIL, kError}},
    {{2, 12, 0}, {EVT_VADUDEREZ_CONNECTOR_MODES_ARE_IN_CONFLICT_AND_WOULD_NOT_BE_RESOLVED, kInfo}},
    {{2, 12, 1}, {EVT_VADUDEREZ_CONNECTOR_MODES_WHERE_CHANGED, kInfo}},
    {{3, 0, 0}, {EVT_VADUDEREZ_TEMPERATURE_LIMIT_REACHED, kError, &kModule}},
    {{3, 0, 1}, {EVT_VADUDEREZ_TEMPERATURE_WARNING_THRESHOLD_REACHED, kWarning, &kModule}},
    {{3, 0, 2}, {EVT_VADUDEREZ_TEMPERATURE_NOW_OK, kInfo, &kModule}},
    {{3, 1, 0}, {EVT_VADUDEREZ_POWER_SUPPLY_FAULT, kInfo, &kModule}},
    {{3, 1, 1}, {EVT_VADUDEREZ_POWER_SUPPLY_NOW_OK, kInfo, &kModule}},
    {{3, 4, 0}, {EVT_VADUDEREZ_CONTROLLER_TEMPERATURE_LIMIT_REACHED, kError, &kSensor}},
    {{3, 4, 1}, {EVT_VADUDEREZ_CONTROLLER_TEMPERATURE_WARNING_THRESHOLD_REACHED, kWarning, &kSensor}},
    {{3, 4, 2}, {EVT_VADUDEREZ_CONTROLLER_TEMPERATURE_NOW_OK, kInfo, &kSensor}},
    {{3, 5, 0}, {EVT_VADUDEREZ_CONTROLLER_POWER_MODE_SETTINGS_HAVE_CHANGED, kInfo, &kPowerMode}},
    {{3, 5, 1}, {EVT_VADUDEREZ_CONTROLLER_POWER_THROTTLING_ENABLED, kWarning, &kSensor}},
    {{3, 5, 2}, {EVT_VADUDEREZ_CONTROLLER_POWER_THROTTLING, kInfo, &kSensor}},
    {{3, 5, 3}, {EVT_VADUDEREZ_SURVIVAL_MODE_ENABLED, kInfo}},
    {{3, 5, 4}, {EVT_VADUDEREZ_SURVIVAL_MODE_DISABLED, kInfo}},
    {{4, 0, 0}, {EVT_VADUDEREZ_DRIVE_FAILED, kWarning, &kBay}},
    {{4, 0, 1}, {EVT_VADUDEREZ_DRIVE_PREDICTIVE_FAILURE_SMART, kInfo, &kBay}},
    {{4, 0, 2}, {EVT_VADUDEREZ_DRIVE_MOVED_TO_OFFLINE_STATE, kInfo, &kBay}},
    {{4, 0, 3}, {EVT_VADUDEREZ_DRIVE_MOVED_TO_ONLINE_STATE, kInfo, &kBay}},
    {{4, 0, 4}, {EVT_VADUDEREZ_SSD_USAGE_NOTIFICATION, kInfo, &kBay}},
    {{4, 1, 1}, {EVT_VADUDEREZ_DRIVE_FIRMWARE_UPDATE_RECOMMENDED, kInfo, &kFirmware}},
    {{4, 1, 3}, {EVT_VADUDEREZ_SSD_UTILIZATION_ALERT, kInfo, &kWear}},
    {{5, 0, 0}, {EVT_VADUDEREZ_LOGICAL_DEVICE_STATE_CHANGED, kInfo, &kNewState}},
    {{5, 0, 1}, {EVT_VADUDEREZ_MEDIA_EXCHANGED, kInfo, &kVolume}},
    {{5, 0, 2}, {EVT_VADUDEREZ_REBUILD_READ_ERROR, kWarning, &kRebuild}},
    {{5, 0, 3}, {EVT_VADUDEREZ_REBUILD_WRITE_ERROR, kWarning, &kRebuild}},
    {{5, 1, 0}, {EVT_VADUDEREZ_FATAL_IO_ERROR, kError, &kBay}},
    {{5, 1, 1}, {EVT_VADUDEREZ_REBUILD_CONTINUING_DESPITE_ENCOUNTERING_URE, kWarning, &kBlock}},
    {{5, 2, 0}, {EVT_VADUDEREZ_INITIALIZATION_COMPLETED, kInfo, &kVolume}},
    {{5, 2, 1}, {EVT_VADUDEREZ_SURFACE_SCAN_DETECTED_A_LOGICAL_URE, kWarning, &kBlock}},
    {{5, 2, 2}, {EVT_VADUDEREZ_SURFACE_SCAN_COMPLETED_WITHOUT_ERROR_AFTER_PREVIOUSLY_KNOWN_URE, kInfo, &kVolume}},
    {{5, 2, 3}, {EVT_VADUDEREZ_SURFACE_SCAN_DETECTED_AN_INCONSISTENT_STRIPE, kWarning, &kBlock}},
    {{5, 2, 4}, {EVT_VADUDEREZ_SURFACE_SCAN_FIXED_AN_INCONSISTENT_STRIPE, kInfo, &kBay}},
    {{5, 2, 5}, {EVT_VADUDEREZ_SURFACE_SCAN_FIXED_INCONSISTENT_PARITY_FOR_A_STRIPE, kInfo, &kBlock}},
    {{5, 2, 6}, {EVT_VADUDEREZ_SURFACE_SCAN_MIRROR_PARITY_INITIALIZATION_WAS_FORCED_COMPLETE, kInfo, &kVolume}},
    {{5, 2, 7}, {EVT_VADUDEREZ_SURFACE_SCAN_PASS_INFORMATION, kInfo, &kPasses}},
    {{5, 5, 0}, {EVT_VADUDEREZ_LU_CACHE_METADATA_RESTORE_FAILURE, kError, &kLuCache}},
    {{12, 0, 0}, {EVT_VADUDEREZ_PREVIOUS_LOCKUP_HAS_OCCURRED, kError, &kLockup}},
    {{13, 0, 1}, {EVT_VADUDEREZ_CONTROLLER_FIRMWARE_HAS_BEEN_LOCKED, kInfo}},
    {{13, 0, 2}, {EVT_VADUDEREZ_CONTROLLER_FIRMWARE_HAS_BEEN_UNLOCKED, kInfo}},
    {{16, 0, 0}, {EVT_VADUDEREZ_OFA_OPERATION_IS_PENDING, kInfo, &kCountdown}},
    {{16, 0, 1}, {EVT_VADUDEREZ_OFA_OPERATION_IS_STARTED, kInfo}},
    {{16, 0, 2}, {EVT_VADUDEREZ_OFA_OPERATION_IS_COMPLETE, kInfo}},
    {{16, 1, 0}, {EVT_VADUDEREZ_OFA_ARBITER_FAILURE, kWarning}},
    {{16, 1, 1}, {EVT_VADUDEREZ_OFA_OPERATION_ABORTED, kWarning}},
    {{16, 1, 2}, {EVT_VADUDEREZ_OFA_PROCESS_FAILURE, kWarning}},
};

}  // namespace

// Compares the rows one after another. The result points into the constant table, so it stays
// valid and must not be freed.
const EvtDef* FindEventDefinition(const EvtKey& key)
{
    // Bound by reference: with a copy, the returned address would be that of a local that ends
    // with the loop.
    for (const auto& [codes, definition] : evtDefMap) {
        if (codes == key) return &definition;
    }
    return nullptr;
}

}  // namespace ESXI_Vaduderez
