// What all model classes share. A model object is a plain value that caches what the last scan read; reading one sends
// nothing to the controller. Where the host wants a PI::_PROPERTY_VALUE, the storage core's own code stands beside it.
#pragma once

#include <cstdint>
#include <string>

#include "pi/adapter_id.h"
#include "pi/object.h"
#include "storagecore/types.h"

namespace ESXI_Vaduderez {

using ObjectID = std::uint64_t;

/// In a member that holds a property value: none applies.
inline constexpr PI::_PROPERTY_VALUE kNoValue = PI::VAL_NULL;

/// The host counts in blocks of 512 bytes, whatever the drives have.
inline constexpr std::uint64_t kBlocksPerMegabyte = 2048;

/// Whole megabytes of 1024 * 1024 bytes, the unit in which the host sees sizes.
constexpr std::uint64_t ToMegabytes(std::uint64_t bytes) { return bytes >> 20; }
/// Whole kilobytes of 1024 bytes, in which strip sizes are named.
constexpr std::uint64_t ToKilobytes(std::uint64_t bytes) { return bytes >> 10; }

/// The plug-in's own object, the root of the tree.
class CVizirAzidodaZeviPlugin : public PI::CObject {
public:
    static constexpr std::uint16_t kPluginID = 315;  ///< Also the top 16 bits of every object identifier.
    static constexpr const char* kName = "VizirAzidodaZevi-Plugin";
    static constexpr const char* kVersion = "1.0";
    static constexpr const char* kVendor = "Vaduderez Corporation";

    /// What names the plug-in among the host's other plug-ins.
    static std::string Location();
};

/// An adapter, or something that belongs to one.
class ModelObject : public PI::CObject {
public:
    std::int32_t m_AdapterNumber = PI::kNotAssigned;  ///< Unique in the model, and the same after a rescan.
    std::int32_t m_AdapterIndex = PI::kNotAssigned;   ///< Equal to m_AdapterNumber.
    PCDA m_CDA = nullptr;                             ///< Owned by the plug-in object.
    std::string m_Name;                               ///< What the host displays.
};

/// Something below an adapter that the storage core knows by a number.
class Device : public ModelObject {
public:
    /// The number in the form that the storage core takes.
    std::uint16_t Number() const { return static_cast<std::uint16_t>(m_Number); }

    std::int32_t m_Number = PI::kNotAssigned;
};

}  // namespace ESXI_Vaduderez
