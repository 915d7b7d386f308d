// What happens to a running controller, each with the events that it logs. On an installed machine, call these through
// Remote::Do. A number that names nothing throws std::out_of_range.
#pragma once

#include "sim/machine.h"

#pragma GCC visibility push(default)
namespace sim {

void LogEvent(Controller& controller, Event event);
/// Logs a logical drive's present status, or that it is gone. The same record is not logged twice in a row while
/// it waits, so a creation and its label give one.
void LogStateChange(Controller& controller, std::uint16_t logical_drive);

/// These three degrade the drive's logical drives. One that loses too much fails, and stays failed until it is enabled.
void FailDrive(Controller& controller, std::uint16_t drive);
void TakeDriveOffline(Controller& controller, std::uint16_t drive);
void PullDrive(Controller& controller, std::uint16_t drive);

/// After these two, the degraded logical drives that name the drive are ready to be rebuilt onto it.
void BringDriveOnline(Controller& controller, std::uint16_t drive);
/// A drive that takes another's number also takes its bay.
void InsertDrive(Controller& controller, std::uint16_t number, Device drive);

void TripSmart(Controller& controller, std::uint16_t drive);

/// Rebuilds a further `percent` of one drive: a replacement that is ready, or else a free spare, which now takes over.
/// 0 only starts the rebuild, and 100 ends it. Does nothing when there is no drive to rebuild onto.
void StepRebuild(Controller& controller, std::uint16_t logical_drive, unsigned percent);
/// The same for a transformation, which runs while LogicalDrive::original is set.
void StepTransformation(Controller& controller, std::uint16_t logical_drive, unsigned percent);

/// Makes every pending setting current: the connectors' modes, the power mode, the PCIe ordering and the others.
void Reboot(Controller& controller);

/// Moves the controller's clock on, and lets the identification LEDs run out.
void AdvanceTime(Controller& controller, std::uint32_t seconds);

/// The management of self-encrypting drives is turned on, with a local key. An empty adapter password is none.
void ManageSeds(Controller& controller, MasterKey key, std::string adapter_password);

}  // namespace sim
#pragma GCC visibility pop
