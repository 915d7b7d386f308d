// Which array a number names. The storage core numbers the arrays in the order of their lowest-numbered logical drives,
// so an array's number moves whenever a logical drive that is created, deleted or cannot be read changes that order. It
// counts anew whenever it reads the controller again, as every editable configuration makes it do. The logical drives
// keep their numbers: they tell which array it is.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// Where the storage core keeps the arrays that a number is looked up in.
enum class ArraySource {
    kCurrent,   ///< What it last read of the controller.
    kEditable,  ///< The open editable configuration.
};

/// The logical drives of the array with this number, ascending; none when there is no such array.
std::vector<std::uint16_t> LogicalDrivesOfArray(PCDA cda, std::uint16_t number,
                                                ArraySource source = ArraySource::kCurrent);

/// Whether the two are one array: whether they share a logical drive.
bool IsSameArray(const std::vector<std::uint16_t>& logical_drives, const std::vector<std::uint16_t>& others);

/// The array that the last scan of the controller found with this number; null when it found none.
const CVizirAzidodaZeviArray* ScannedArray(const PluginState& state, PCDA cda, std::uint16_t number);

/// Whether the array's number, from the last scan, still names that array. Every request that reaches an array by its
/// number asks first, a change as well as a check or a collection, and is refused until a rescan has shown the new
/// numbers. When the number has moved, the worker rescans the array's adapter at once and then calls the host back, so
/// that the request can be sent again. Call it under the data lock.
bool StillNamesScannedArray(PluginState& state, const CVizirAzidodaZeviArray& array, ArraySource source);
/// The same for a number that the host has from the last scan of the controller; false when that scan had none.
bool StillNamesScannedArray(PluginState& state, PCDA cda, std::uint16_t number, ArraySource source);

/// How an array that the storage core has under a number stands to the last scan.
enum class ScannedNumber {
    kSame,   ///< The last scan found it under this number.
    kMoved,  ///< The last scan gave this number to another array, or this array another number.
    kNone,   ///< The last scan found neither this number nor this array.
};

/// For an answer that lists arrays by the storage core's numbers, which the host must read as the last scan's. When
/// the numbers have moved, the adapter is rescanned as StillNamesScannedArray has it. Call it under the data lock.
ScannedNumber CompareWithScan(PluginState& state, PCDA cda, std::uint16_t number, ArraySource source);

}  // namespace ESXI_Vaduderez
