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

/// Where the allowed discovery protocols of connector 0, and the allowed link widths, lie in the row of feature pages.
inline constexpr std::size_t kAllowedProtocolsOffset = 183;
inline constexpr std::size_t kAllowedLinkWidthsOffset = 200;

/// The 80 characters without which the controller refuses the full reset of a drive's MNP statistics.
inline constexpr char kMnpResetSignature[81] =
    "RESET THE MONITOR AND PERFORMANCE STATISTICS OF THIS DRIVE TO THE FACTORY STATE.";

// Controller

// Encryption

// Adapter models

}  // namespace unconfirmed
