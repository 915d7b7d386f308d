#pragma once

// The rated endurance of solid-state drives, and their wear as their SMART attributes tell it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pi/export.h"

namespace PI {

/// One model of SATA or NVMe drive.
struct LifeTimeProp {
    std::string vendor;
    std::string model;
    std::uint32_t compareLength = 0;     ///< the leading characters that a lookup compares; 0 for the whole model
    std::uint64_t endurance = 0;         ///< terabytes (2^40) written, for INNODISK erase cycles; 0 if unknown
    std::uint32_t eraseCountSource = 0;  ///< for INNODISK: 0 if the erase count is attribute 173, 1 if it is 167
};

/// One model of SAS drive.
struct SasLifeTimeProp {
    std::string vendor;
    std::string model;
    std::uint64_t endurance = 0;  ///< terabytes written; 0 if unknown
    std::uint32_t eraseCountSource = 0;
};

// The first row that matches a model holds, so the order matters.
extern PI_API const std::vector<LifeTimeProp> sataLifeTimeProps;
extern PI_API const std::vector<SasLifeTimeProp> sasLifeTimeProps;
extern PI_API const std::vector<LifeTimeProp> nvmeLifeTimeProps;

struct _IDE_SMART_ATTRIBUTE {
    std::uint8_t id;  ///< 0 in an empty slot
    std::array<std::uint8_t, 2> flags;
    std::uint8_t current;  ///< normalized
    std::uint8_t worst;
    std::array<std::uint8_t, 6> raw;  ///< little-endian
    std::uint8_t reserved;
};

/// The reply to ATA's SMART READ DATA, byte for byte.
struct _IDE_SMART_DATA {
    std::array<std::uint8_t, 2> revision;
    std::array<_IDE_SMART_ATTRIBUTE, 30> attributes;
    std::array<std::uint8_t, 150> rest;
};
static_assert(sizeof(_IDE_SMART_DATA) == 512);

/// The wear figures of one SATA drive. Only the models of sataLifeTimeProps are supported.
class PI_API CSmartValues {
public:
    CSmartValues(const std::string& vendor, const std::string& model);

    bool IsSupported() const;

    /// Updates the figures whose attributes `data` holds. False, and nothing changes, for an unsupported model.
    bool Evaluate(_IDE_SMART_DATA& data);

    std::uint64_t m_RatedEndurance = 0;  ///< terabytes; for INNODISK erase cycles until evaluated, and then 0
    std::uint64_t m_PowerOnHours = 0;
    std::uint64_t m_BytesWritten = 0;
    std::int32_t m_AvailableSpare = -1;  ///< normalized; -1 until read
    std::int32_t m_PercentageUsed = 0;   ///< may lie below 0 and above 100
    std::string m_Vendor;                ///< as the table spells it, if the model is supported
    std::string m_Model;
    std::uint32_t m_EraseCountSource = 0;
    bool m_Supported = false;
};

}  // namespace PI
