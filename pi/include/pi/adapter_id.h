#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pi/export.h"
#include "pi/value_class.h"

namespace PI {

/// The name under which the machine that we run on is known, in events, records and the adapter numbering.
inline constexpr char kLoopbackHost[] = "localhost";

/// An adapter number, a unique id or a piece of a PCI location that nobody has filled in.
inline constexpr std::int32_t kNotAssigned = -1;

/// An adapter's identity. The plug-in hands it out with INITIALIZE; the host fills in the unique id and hands it back
/// with SET_ADAPTER_IDS.
class PI_API CAdapterID {
public:
    PI_VALUE_CLASS(CAdapterID);

    std::string m_Name;
    std::int32_t m_Segment = 0;  ///< The PCI location, with the next three.
    std::int32_t m_Bus = kNotAssigned;
    std::int32_t m_Device = kNotAssigned;
    std::int32_t m_Function = kNotAssigned;
    std::int32_t m_AdapterNumber = kNotAssigned;  ///< See CGlobalAdapterID::GetGlobalAdapterNumber.
    std::int32_t m_AdapterUniqueID = kNotAssigned;
};

/// Numbers the adapters of each host 0, 1, 2, ... in the order in which this process first meets them.
///
/// An adapter is recognised by a unique number that is a weighted sum of its PCI location. Two locations can give the
/// same sum, and then share their global number.
class PI_API CGlobalAdapterID {
public:
    PI_VALUE_CLASS(CGlobalAdapterID);

    /// Registers the unique number of a PCI location with `host`, and returns it.
    static std::int32_t GenerateUniqueAdapterNumber(std::int32_t segment, std::int32_t bus, std::int32_t device,
                                                    std::int32_t function, std::string host);

    /// Passes the unique number of this record's location to SetAdapterUniqueID. The numbers 0 and 1 are reserved:
    /// a record that has one keeps it, and a location that gives one is not registered.
    void GenerateUniqueAdapterNumber();

    /// Stores the number, and registers it with m_Host.
    void SetAdapterUniqueID(std::int32_t id);
    std::int32_t GetAdapterUniqueID() const;

    /// The position of this record's unique number among those of m_Host, or kNotAssigned if it is not registered.
    std::int32_t GetGlobalAdapterNumber() const;

    /// For each host, its unique numbers in the order of their registration. Nothing is ever removed.
    static std::map<std::string, std::vector<std::int32_t>> AllHostsAdaptersUniqueIDs;

    /// Hold this to use AllHostsAdaptersUniqueIDs directly, but not across the functions above: they take it.
    static std::mutex adapterIDLock;

    std::string m_Name;
    std::int32_t m_Segment = 0;  ///< The PCI location, with the next three.
    std::int32_t m_Bus = kNotAssigned;
    std::int32_t m_Device = kNotAssigned;
    std::int32_t m_Function = kNotAssigned;
    std::int32_t m_AdapterNumber = kNotAssigned;
    std::int32_t m_AdapterUniqueID = kNotAssigned;
    std::string m_Host = kLoopbackHost;
    std::int32_t m_AuxValue = -1;  ///< Only carried by the library.
};

}  // namespace PI
