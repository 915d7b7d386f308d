// What the getters of different kinds of device ask of the controller's inventory.
#pragma once

#include <string_view>

#include "storagecore/controller.h"

/// The step of an enumerator over the devices of one type that the controller does not list as drives.
std::uint16_t NextOtherDevice(PCDA cda, SA_PHYSICAL_DEVICE_TYPE type, std::uint16_t previous);

/// The SA_BOOT_PRECEDENCE bits of the boot volumes that have this id. None for an empty id. Needs the lock.
std::uint8_t BootPriorityOf(PCDA cda, std::string_view id);
