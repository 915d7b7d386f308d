#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/endian/conversion.hpp>
#include <optional>
#include <string_view>

#include "pi/lifetime.h"
#include "pi/plugin_helper.h"

namespace PI {
namespace {

constexpr std::uint8_t kPowerOnHoursAttribute = 9;
constexpr std::int32_t kWholeLife = 100;

constexpr std::uint64_t kSector = 512;
constexpr std::uint64_t k32MiB = 32 << 20;

/// The attributes in which a vendor keeps the figures.
struct VendorRule {
    std::string_view vendor;
    std::uint8_t written;
    std::uint64_t unit_written;  ///< in bytes
    std::optional<std::uint8_t> spare;
    std::optional<std::uint8_t> life_left;  ///< none where the erase count tells the wear
};

constexpr VendorRule kVendorRules[] = {
    {"INTEL", 225, k32MiB, 232, 233},
    {"INNODISK", 241, k32MiB, std::nullopt, std::nullopt},
    {"SAMSUNG", 241, kSector, 180, 177},
    {"MICRON", 246, kSector, 170, 202},
};

/// Where the average erase count lies, by eraseCountSource.
struct EraseCountRule {
    std::uint8_t attribute;
    std::array<std::uint32_t, 6> weights;  ///< of the raw bytes
};

constexpr EraseCountRule kEraseCountRules[] = {
    {173, {1, 1 << 8, 0, 0, 1 << 16, 0}},
    {167, {1, 1 << 8, 1 << 16, 1 << 24, 0, 0}},
};

std::uint64_t Raw(const _IDE_SMART_ATTRIBUTE& attribute)
{
    return boost::endian::load_little_u48(attribute.raw.data());
}

/// An earlier evaluation has cleared the object's own figure.
std::uint64_t RatedCycles(const CSmartValues& values)
{
    if (values.m_RatedEndurance != 0) return values.m_RatedEndurance;
    const LifeTimeProp* row = CPluginHelper::findLifeTimeProp(values.m_Model);
    return row ? row->endurance : 0;
}

void EvaluateEraseCount(const _IDE_SMART_DATA& data, CSmartValues& values)
{
    const std::uint64_t cycles = RatedCycles(values);
    if (cycles == 0 || values.m_EraseCountSource >= std::size(kEraseCountRules)) return;

    const EraseCountRule& rule = kEraseCountRules[values.m_EraseCountSource];
    for (const _IDE_SMART_ATTRIBUTE& attribute : data.attributes) {
        if (attribute.id != rule.attribute) continue;
        std::uint64_t count = 0;
        for (std::size_t i = 0; i < attribute.raw.size(); ++i)
            count += std::uint64_t{rule.weights[i]} * attribute.raw[i];
        values.m_PercentageUsed = static_cast<std::int32_t>(count * kWholeLife / cycles);
    }
}

}  // namespace

CSmartValues::CSmartValues(const std::string& vendor, const std::string& model) : m_Vendor(vendor), m_Model(model)
{
    const LifeTimeProp* row = CPluginHelper::findLifeTimeProp(model);
    if (!row) return;
    m_Vendor = row->vendor;
    m_RatedEndurance = row->endurance;
    m_EraseCountSource = row->eraseCountSource;
    m_Supported = true;
}

bool CSmartValues::IsSupported() const { return m_Supported; }

bool CSmartValues::Evaluate(_IDE_SMART_DATA& data)
{
    if (!m_Supported) return false;
    const VendorRule* rule = std::ranges::find_if(
        kVendorRules, [this](const VendorRule& row) { return boost::iequals(row.vendor, m_Vendor); });
    if (rule == std::end(kVendorRules)) return true;

    for (const _IDE_SMART_ATTRIBUTE& attribute : data.attributes) {
        if (attribute.id == kPowerOnHoursAttribute) m_PowerOnHours = Raw(attribute);
        if (attribute.id == rule->written) m_BytesWritten = Raw(attribute) * rule->unit_written;
        if (attribute.id == rule->spare) m_AvailableSpare = attribute.current;
        if (attribute.id == rule->life_left) m_PercentageUsed = kWholeLife - attribute.current;
    }
    if (!rule->life_left) {
        EvaluateEraseCount(data, *this);
        m_RatedEndurance = 0;  // cycles must not pass for terabytes in ComputeRemainingLifeTime
    }
    return true;
}

}  // namespace PI
