// The values that only a real controller or a real ESXi host can confirm. The simulated controller is built on the same
// values, so no test can show that one of them is wrong: check each before the first run on hardware.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace unconfirmed {

// Driver interface

// Logical drives

// Physical drives, ports and enclosures

// Controller

// Encryption

// Adapter models

}  // namespace unconfirmed
