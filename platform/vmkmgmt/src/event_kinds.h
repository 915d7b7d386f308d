// Every kind of event that the simulated firmware logs, with its codes and the start of its message. A change that no
// kind fits logs nothing.
#pragma once

#include <cstdint>
#include <string>

#include "sim/machine.h"

namespace sim {

struct EventKind {
    std::uint16_t event_class, subclass, detail;
    const char* text;
};

namespace events {

inline constexpr EventKind kDriveRemoved{1, 0, 0, "Hot-plug drive removed"};
inline constexpr EventKind kDriveInserted{1, 0, 1, "Hot-plug drive inserted"};
inline constexpr EventKind kConnectorModesChanged{2, 12, 1, "Connector modes changed"};
inline constexpr EventKind kPowerModeChanged{3, 5, 0, "Power mode settings changed"};
inline constexpr EventKind kSurvivalModeOn{3, 5, 3, "Survival mode enabled"};
inline constexpr EventKind kSurvivalModeOff{3, 5, 4, "Survival mode disabled"};
inline constexpr EventKind kDriveFailed{4, 0, 0, "Physical drive failure"};
inline constexpr EventKind kFailureImminent{4, 0, 1, "Drive failure imminent"};
inline constexpr EventKind kDriveOffline{4, 0, 2, "Drive moved to offline state"};
inline constexpr EventKind kDriveOnline{4, 0, 3, "Drive moved to online state"};
inline constexpr EventKind kStateChange{5, 0, 0, "State change"};  ///< of a logical drive, and only of one
inline constexpr EventKind kFirmwareLocked{13, 0, 1, "Controller firmware locked"};
inline constexpr EventKind kFirmwareUnlocked{13, 0, 2, "Controller firmware unlocked"};

}  // namespace events

/// Logs the kind's text, and after a comma the details, if there are any.
void LogAs(Controller& controller, const EventKind& kind, const std::string& details = {});

}  // namespace sim
