// Clearing the configuration metadata (CCM) that another controller left on a drive, and that keeps it masked.
#pragma once

#include "storagecore/types.h"

enum class SA_CAN_CLEAR_CCM : std::uint8_t {
    kAllowed = 1,
    kUnreadable = 2,
    kNotSupported = 3,
    kControllerLocked = 4,
    kNotMasked = 5,
    kFirmwareActivationRunning = 6,
    kBlockedBySed = 7,
};

SC_BEGIN_INTERFACE

SA_CAN_CLEAR_CCM SA_CanClearPhysicalDriveCCM(PCDA cda, std::uint16_t pd_number);
/// Re-initializes the data area once the check has passed, whatever the controller answers.
bool SA_ClearPhysicalDriveCCM(PCDA cda, std::uint16_t pd_number);

SC_END_INTERFACE
