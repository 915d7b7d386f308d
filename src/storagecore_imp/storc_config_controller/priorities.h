// Priorities as the controller parameters hold them. One that is unavailable gives the controller's default.
#pragma once

#include "storagecore/controller_settings.h"

std::uint8_t ToControllerScale(PCDA cda, SA_REBUILD_PRIORITY priority);
std::uint8_t ToControllerScale(SA_EXPAND_PRIORITY priority);
