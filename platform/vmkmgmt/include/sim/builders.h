// Healthy, believable parts to put a machine together from.
#pragma once

#include "sim/machine.h"

#pragma GCC visibility push(default)
namespace sim {

/// What the controller keeps for itself at the end of every drive.
inline constexpr std::uint32_t kReservedBlocks = 65'536;

/// The sizes are the drive's whole size in blocks.
Device Hdd(std::uint64_t blocks = 1'172'123'568);      ///< SAS, 10,000 rpm, 600 GB.
Device Hdd512e(std::uint64_t blocks = 7'814'037'168);  ///< SATA, 7,200 rpm, 4 TB: more than 2^32 blocks.
Device Hdd4k(std::uint64_t blocks = 488'378'646);      ///< SAS, 7,200 rpm, 2 TB in blocks of 4,096 bytes.
Device Ssd(std::uint64_t blocks = 937'703'088);        ///< SATA, 480 GB.
Device NvmeSsd(std::uint64_t blocks = 1'875'385'008);  ///< 960 GB.
Device Expander();
Device EnclosureProcessor();

/// Both come in RAID mode with a charged battery, two internal connectors, and enclosure 0 as box 1 on CN0, where
/// devices go unless their path says otherwise. `number` also makes their ids and PCI address differ.
Controller ModernController(std::uint32_t number = 0);  ///< On smartpqi, with an external connector CN2 too.
Controller LegacyController(std::uint32_t number = 0);  ///< On nhpsa.

/// Puts a device at `number`, in place of any other. Gives it a serial number and a WWID, and a drive the bay
/// `number + 1`, where it has none.
Device& AddDevice(Controller& controller, std::uint16_t number, Device device);

/// Adds `count` drives like `model` at the lowest free numbers, and gives those.
Numbers AddDrives(Controller& controller, std::size_t count, Device model = Hdd());

/// Gives a new logical drive its id and signature.
void Christen(Controller& controller, LogicalDrive& volume);

/// Adds a logical drive at the lowest free number, behind those on the same drives. `blocks` 0 takes all the room that
/// is left, in whole cylinders. Throws std::invalid_argument when it cannot be laid out so.
LogicalDrive& AddLogicalDrive(Controller& controller, Raid raid, Numbers drives, std::uint64_t blocks = 0,
                              std::uint8_t parity_groups = 0);

/// Two controllers, in the order of discovery:
/// - 0, legacy: drives 0 to 3; logical drive 0 is a RAID 1 on 0 and 1.
/// - 1, modern: drives 0 to 8, SSDs 9 and 10, expander 16, enclosure processor 17; logical drive 0 is a RAID 1 on 0
///   and 1, logical drive 1 a RAID 5 on 2 to 4 with the dedicated spare 5. Both leave room on their drives.
Machine DefaultMachine();

/// A modern controller with all 384 device numbers and all 64 logical drives in use. Each of 8 enclosures has 46
/// drives, then an expander and an enclosure processor; on its drives lie 4 arrays of 11 with 2 logical drives each.
Controller LargestController(std::uint32_t number = 0);
Machine LargestMachine(std::uint32_t controllers = kControllersPerDriver);

}  // namespace sim
#pragma GCC visibility pop
