// Creating a logical drive, and measuring how large a new one could be.
#pragma once

#include <optional>

#include "plugin_state.h"
#include "services/parameters.h"
#include "services/transaction.h"

namespace ESXI_Vaduderez {

/// Creates the first of the operation's logical drives. If one of its drives belongs to an array, it goes on that array
/// and the other drives are ignored. The model shows it after the next rescan.
PI::_ERROR_CODE CreateLogicalDrive(PluginState& state, const CVizirAzidodaZeviAdapter& adapter,
                                   const PI::COperation& operation);

/// Where a new logical drive goes: on the array, or without one on a new array of the drives.
struct Placement {
    std::uint16_t array = kInvalidArrayNumber;
    DriveNumbers drives;
};

struct logical_drive_size_t {
    std::uint64_t m_MinSizeMB = 0;
    std::uint64_t m_MaxSizeMB = 0;
};

/// Measures new logical drives by staging them, and commits nothing. It holds the adapter's editable configuration from
/// the first measurement on, and uses it again where it can.
class SizeGauge {
public:
    explicit SizeGauge(const CVizirAzidodaZeviAdapter& adapter) : m_Adapter(adapter) {}

    /// ERR_GENERAL when the level cannot be built there. When only the sizes cannot be read, `size` stays as it was.
    PI::_ERROR_CODE GetNewLogicalDriveMaxSize(logical_drive_size_t& size, const Placement& place,
                                              PI::_PROPERTY_VALUE level);

    /// Whether the array's number from the last scan still names that array in the editable configuration, which it
    /// opens for the measurements (see StillNamesScannedArray). True when none can be opened: nothing is measured then.
    bool NamesScannedArray(PluginState& state, std::uint16_t array);

private:
    const CVizirAzidodaZeviAdapter& m_Adapter;
    std::optional<Transaction> m_Trial;
};

}  // namespace ESXI_Vaduderez
