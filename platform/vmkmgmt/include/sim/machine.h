// The state of the simulated machine: plain values, from which every reply is made afresh.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "sim/command.h"
#include "wire/cache.h"
#include "wire/connector.h"
#include "wire/controller_parameters.h"
#include "wire/encryption.h"
#include "wire/feature_pages.h"
#include "wire/identify_controller.h"
#include "wire/logical_drive_config.h"
#include "wire/logical_drive_status.h"
#include "wire/lu_cache.h"
#include "wire/management.h"
#include "wire/physical_drive.h"
#include "wire/power.h"

#pragma GCC visibility push(default)
namespace sim {

using Numbers = std::vector<std::uint16_t>;
using UniqueId = std::array<std::uint8_t, 16>;
/// The blocks that hold anything, by address. All others read as zeros.
using Sectors = std::map<std::uint64_t, Bytes>;

using wire::DeviceType;
using Mode = wire::OperatingMode;
using Status = wire::LogicalDriveStatus;

/// The last failure reason of a drive. Any other byte may be cast to it.
enum class Failure : std::uint8_t { kNone = 0, kTimeout = 13, kHotRemoved = 20, kTooSmall = 37, kDisabled = 55 };

inline constexpr std::uint32_t kSolidState = 1;  ///< As a rotational speed.
inline constexpr std::uint8_t kNoBay = 255;

/// One way from the controller to a device or an enclosure.
struct Path {
    std::uint8_t connector = 0;  ///< Position in Controller::connectors.
    std::uint8_t box = 1;        ///< 0 for a device that is cabled directly.
    bool failed = false;

    bool operator==(const Path&) const = default;
};

/// The bits of Device::sed_flags that the controller acts on.
namespace sed {
inline constexpr std::uint32_t kSelfEncrypting = 0x2001;  ///< And of the first kind.
inline constexpr std::uint32_t kLocked = 0x20;
inline constexpr std::uint32_t kFactoryState = 0x200;
inline constexpr std::uint32_t kOwned = 0x800;
inline constexpr std::uint32_t kForeign = 0x1000;  ///< With kOwned.

inline constexpr std::uint8_t kEncryptedVolume = 0x1;  ///< Of LogicalDrive::sed_flags.
}  // namespace sed

/// What self-encrypting drives are protected with.
struct MasterKey {
    std::string secret;
    std::string identifier;

    bool operator==(const MasterKey&) const = default;
};

/// Whether it is on is in the controller's identify data. See ManageSeds (sim/incidents.h).
struct ManagedSed {
    MasterKey key;
    std::string adapter_password;
    bool locked = false;        ///< Until the adapter password is given.
    std::uint8_t attempts = 3;  ///< At that password.

    bool operator==(const ManagedSed&) const = default;
};

/// A drive, an expander or an enclosure processor. It sits in the enclosure that has the same first path.
struct Device {
    DeviceType type = DeviceType::kSas;
    std::string vendor;
    std::string product;
    std::string serial;
    std::string firmware;
    std::uint64_t wwid = 0;  ///< Of LUN 0; the other LUNs count up from it.

    std::uint64_t blocks = 0;  ///< Of each LUN, with the reserved ones.
    std::uint32_t reserved_blocks = 0;
    std::uint16_t block_size = 0;
    std::uint8_t physical_block_exponent = 0;
    std::uint8_t luns = 1;
    std::uint32_t rpm = 0;

    std::vector<Path> paths{{}};  ///< One to four. The first that has not failed is the active one.
    std::uint8_t bay = kNoBay;
    std::uint8_t link_rate = 11;  ///< 8 to 12; 11 is 12 Gbit/s.

    bool present = true;  ///< False for a drive that was pulled, and that a logical drive still names.
    Failure failure = Failure::kNone;
    bool smart_tripped = false;
    bool invalid_metadata = false;
    std::optional<std::uint8_t> erase_percent;  ///< Set while the drive is being erased.
    std::uint8_t temperature = 34;
    std::uint16_t power_on_hours = 8760;
    std::uint16_t endurance_used = 0;         ///< In hundredths of a percent.
    std::uint32_t sed_flags = 0;              ///< As identify data reports them.
    std::uint32_t service_minutes = 525'600;  ///< Since the MNP statistics were last reset.
    std::string psid;
    MasterKey foreign_key;  ///< Of the other controller that owns it.
    bool spinning = true;
    bool led_lit = false;
    Sectors sectors;

    bool IsDrive() const { return type != DeviceType::kExpander && type != DeviceType::kEnclosureProcessor; }
    bool Works() const { return present && failure == Failure::kNone; }
    std::uint64_t UsableBlocks() const { return blocks > reserved_blocks ? blocks - reserved_blocks : 0; }
    bool operator==(const Device&) const = default;
};

struct Enclosure {
    std::string vendor = "SIMULA";
    std::string product = "BACKPLANE 8SFF";
    std::string serial;
    std::vector<Path> paths{{}};
    bool external = false;
    std::uint8_t backplane_code = 2;  ///< 6 and 7 are UBM backplanes.
    bool has_expander = false;        ///< Its drives then share the connector's phys. AddDevice sets it.
    bool fan_failed = false;
    bool overheated = false;
    bool power_supply_failed = false;
};

/// The values are the fault tolerance of a configuration record. RAID 1 on more than two drives is RAID 1+0; RAID 5 and
/// 6 with parity groups are RAID 50 and 60.
enum class Raid : std::uint16_t { k0 = 0, k1 = 2, k5 = 3, k6 = 5, kTripleMirror = 6 };

/// Where a logical drive lies, and how its blocks are spread.
struct Layout {
    Raid raid = Raid::k0;
    std::uint8_t parity_groups = 0;
    Numbers drives;            ///< Ascending.
    std::uint64_t offset = 0;  ///< Its first block on each drive.
    std::uint64_t blocks = 0;
    std::uint16_t block_size = 512;
    std::uint16_t strip_blocks = 512;
    std::uint16_t missing_drives = 0;  ///< Further members, which were gone at power-on and so have no number.

    std::size_t Width() const { return drives.size() + missing_drives; }
    /// The sets of drives that protect one another: mirror sets or parity groups.
    std::size_t Groups() const;
    /// The group of the drive at this position in `drives`.
    std::size_t GroupOf(std::size_t position) const;
    /// How many drives each group may lose.
    std::size_t Tolerance() const;
    /// How many drives' worth of blocks hold data.
    std::size_t UsableDrives() const;
    std::uint64_t BlocksPerDrive() const;
    bool operator==(const Layout&) const = default;
};

/// The pairing of a logical drive with its LU cache, kept by both.
struct LuCache {
    static constexpr std::uint8_t kWriteThrough = 2;
    static constexpr std::uint8_t kWriteBack = 3;
    static constexpr std::uint8_t kCaching = 0x01;   ///< As a status: what a new pairing starts with.
    static constexpr std::uint8_t kFlushing = 0x20;  ///< Until its dirty lines have reached the logical drive.

    std::uint16_t partner = 0;
    std::uint8_t algorithm = 1;
    std::uint8_t write_policy = kWriteThrough;
    std::uint32_t line_blocks = 128;
    std::uint8_t status = 0;
    std::uint64_t dirty_lines = 0;  ///< Written to the cache and not yet to the logical drive.

    bool operator==(const LuCache&) const = default;
};

struct LogicalDrive : Layout {
    std::string label;
    UniqueId id{};
    std::uint32_t signature = 0;
    std::uint32_t sibling_signature = 0;  ///< Of the other half of a split mirror.
    Numbers spares;
    bool auto_replace_spares = false;
    bool cached = true;  ///< It uses the controller's cache.
    bool io_bypass = false;
    bool hidden = false;
    bool is_backup = false;  ///< The backup half of a split mirror.
    bool is_lu_cache = false;
    std::optional<LuCache> lu_cache;
    /// The configuration record last written. What the members here do not say reads back from it.
    Bytes record;

    /// Reported when it is not kOk. Otherwise the status follows from the drives and the members below (StatusOf).
    Status status = Status::kOk;
    std::map<std::uint16_t, std::uint16_t> active_spares;  ///< From a failed drive to the spare that stands in for it.
    Numbers rebuilding;                                    ///< Drives whose share of the data is not yet restored.
    std::optional<Layout> original;                        ///< Set during a transformation: where it started from.
    /// Of the rebuild, transformation or rapid initialization. Unset while a rebuild or transformation waits to start.
    std::optional<std::uint64_t> blocks_left;
    bool media_exchanged = false;                ///< It has failed, and a member has been replaced since.
    std::optional<std::uint8_t> parity_percent;  ///< Set while the parity is being initialized in the background.
    bool rapid_initialization = false;           ///< Set by a creation that asks for it. It does not advance.
    std::uint8_t encryption_flags = 0;           ///< These three as the status reports them.
    std::uint8_t volatile_key_flags = 0;
    std::uint8_t sed_flags = 0;
    std::string foreign_key;  ///< The master key that it is encrypted under, when the controller lacks that.
    Sectors sectors;

    bool operator==(const LogicalDrive&) const = default;
};

struct Connector {
    bool external = false;  ///< The external ones follow the internal ones.
    Mode mode = Mode::kRaid;
    std::optional<Mode> pending_mode;  ///< From the next boot on.
};

struct Event {
    std::uint16_t event_class = 0;  ///< 11 is the serial log.
    std::uint16_t subclass = 0;
    std::uint16_t detail = 0;
    std::string message;
};

struct Sensor {
    std::uint8_t location = 0;  ///< 1 is the controller chip.
    std::uint32_t celsius = 0;
    std::uint32_t maximum = 0;
};

enum class Battery : std::uint8_t { kNone, kCharged, kCharging, kFailed };

enum class Driver : std::uint8_t { kNhpsa = 5, kSmartPqi = 6 };

/// kModern has feature pages and extended drive maps for 384 devices. kLegacy is of generation 3 and has 128.
enum class Kind : std::uint8_t { kModern, kLegacy };

struct PciAddress {
    std::uint16_t segment = 0;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;
    std::uint8_t function = 0;
};

inline constexpr std::size_t kLogicalDriveNumbers = 64;
inline constexpr std::size_t kEnclosureNumbers = 16;
inline constexpr std::size_t kControllersPerDriver = 10;

/// What a controller can do and how it is set, as the records that it reports. A reply is such a record with the state
/// of the Controller laid over it: texts, counts, maps, battery, connector modes and clock.
struct Settings {
    wire::IDENTIFY_CONTROLLER identify;
    wire::SENSE_FEATURE features;  ///< The headers of the pages are added when they are sent.
    wire::EXPANSION_ABILITY expansion;
    wire::CONTROLLER_PARAMETERS parameters;
    wire::CACHE_CONFIG_STATUS cache;
    wire::LU_CACHE_RAM_INFO lu_cache_ram;
    wire::POWER_MODE power;
    wire::OFA_STATUS firmware_activation;
    wire::PBSI_CONFIGURATION i2c;
    wire::OOB_MESSAGE_INTERFACE out_of_band;
    wire::CONNECTOR_DISCOVERY_CONFIGURATION active_discovery;
    wire::CONNECTOR_DISCOVERY_CONFIGURATION pending_discovery;
    wire::KEK_CACHE_ATTRIBUTES key_cache;
    std::uint32_t user_capabilities = 0x100040;  ///< Of the encryption's user: its own password, and re-keying.
    std::uint16_t surface_scan_priority = 30;
    std::uint8_t parallel_surface_scans = 1;
    std::uint16_t mnp_delay = 60;
};

/// What the controller's own encryption keeps to itself. Its switches are the flags of Settings::identify.
struct Encryption {
    std::array<std::string, 2> passwords;  ///< Of the crypto officer and the user; empty when not set.
    std::string master_key;
    std::string question;
    std::string answer;
    std::string boot_password;
    bool boot_password_suspended = false;
    bool locked = false;  ///< It waits for the boot password.

    bool operator==(const Encryption&) const = default;
};

/// Start from ModernController or LegacyController (sim/builders.h).
struct Controller {
    Kind kind = Kind::kModern;
    Driver driver = Driver::kSmartPqi;
    std::uint32_t number = 0;  ///< The driver's number for it.
    PciAddress pci;
    std::uint16_t slot = 0;
    std::string vendor;
    std::string product;
    std::string serial;
    std::string firmware;
    std::uint64_t wwn = 0;
    Settings settings;
    std::int64_t clock = 1'750'000'000;  ///< Local time, in seconds since 1970.

    std::vector<Connector> connectors;  ///< Named "CN0", "CN1" and so on.
    std::map<std::uint16_t, Enclosure> enclosures;
    std::map<std::uint16_t, Device> devices;
    std::map<std::uint16_t, LogicalDrive> logical_drives;
    std::vector<std::uint64_t> remote_volumes;  ///< Their ids.
    Battery battery = Battery::kCharged;
    Encryption encryption;
    ManagedSed managed_sed;
    std::vector<Sensor> sensors;
    std::deque<Event> events;  ///< Those that nobody has read yet.

    std::uint32_t led_duration = 0;  ///< Both in tenths of a second.
    std::uint32_t led_elapsed = 0;
    std::uint32_t volumes_created = 0;  ///< Keeps ids and signatures unique.

    bool IsModern() const { return kind == Kind::kModern; }
    std::uint16_t DeviceNumbers() const { return IsModern() ? 384 : 128; }
};

struct Machine {
    std::vector<Controller> controllers;
};

/// The status that the controller reports for a logical drive.
Status StatusOf(const Controller& controller, const LogicalDrive& volume);

/// Whether enough of its drives work for a logical drive to be read, whatever its status says.
bool HasEnoughDrives(const Controller& controller, const LogicalDrive& volume);

/// Whether the device exists, is present and has not failed.
bool Works(const Controller& controller, std::uint16_t device);

/// Whether a logical drive has the device as a data drive or a spare, or is being moved off it.
bool IsConfigured(const Controller& controller, std::uint16_t device);

}  // namespace sim
#pragma GCC visibility pop
