/*
 * Checks how drive wear is worked out from SMART data: finding the endurance row for a model,
 * reading the vendor's attributes, and estimating the hours left. SmartData() builds a raw
 * 512-byte sector from a short attribute list, which CSmartValues then evaluates. The estimate is
 * tested separately with plain numbers.
 */
#include "pi/lifetime.h"

#include <gtest/gtest.h>

#include <bit>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

struct Attribute {
    std::uint8_t id, current;
    std::uint64_t raw;
};

/// The attributes fill the last slots of the table.
_IDE_SMART_DATA SmartData(const std::vector<Attribute>& attributes)
{
    std::array<std::uint8_t, 512> bytes{};
    // The table starts at byte 2 and has 30 entries of 12 bytes. A single attribute lands at 2 +
    // 29 * 12 = 350. More than 30 attributes would make the unsigned subtraction wrap.
    std::size_t entry = 2 + (30 - attributes.size()) * 12;
    for (const Attribute& attribute : attributes) {
        bytes[entry] = attribute.id;
        bytes[entry + 3] = attribute.current;
        // The raw value takes six bytes, lowest first, so 300 is stored as 2C 01 and bits above
        // the 48th are lost.
        for (std::size_t i = 0; i < 6; ++i) bytes[entry + 5 + i] = static_cast<std::uint8_t>(attribute.raw >> 8 * i);
        entry += 12;
    }
    // Compiles only while the structure is exactly 512 bytes and trivially copyable.
    return std::bit_cast<_IDE_SMART_DATA>(bytes);
}

TEST(Endurance, TheFirstMatchingSataRowHolds)
{
    // The numbers are row positions counted from 1, with 0 for no match, so inserting a row shifts
    // those after it. Case is ignored. Some rows accept a longer model name, but SATADOM-ML 3ME
    // with a trailing blank finds nothing.
    const std::pair<const char*, long> rows[] = {
        {"ssdsc2bb120g4", 1},   {"SSDSC2BB120G4xyz", 1}, {"SSDSC2BB12", 0},       {"SSDSC2BB240G7", 13},
        {"satadom-ml 3me", 36}, {"SATADOM-ML 3ME ", 0},  {"SATADOM-ML 3ME3", 38}, {"MZ7L31T9HBNA-00A03", 77},
        {"MTFDDAK3T8TGB", 117}, {"KCM61RUL960G", 0},     {"PX02SMF020", 0},       {"", 0},
    };
    for (const auto& [model, row] : rows) {
        const LifeTimeProp* found = CPluginHelper::findLifeTimeProp(model);
        EXPECT_EQ(found ? found - sataLifeTimeProps.data() + 1 : 0, row) << model;
    }
}

TEST(SmartValues, EachVendorHasItsOwnAttributes)
{
    // Attribute 9 occurs twice, and the later entry is expected to win. Writes are scaled by
    // vendor: Intel's 10 gives 10 * 32 MiB, Samsung's 20 gives 20 * 512. Wear is 100 minus the
    // current value, so 105 gives -5.
    _IDE_SMART_DATA data = SmartData({{9, 0, 1},
                                      {9, 0, 1UL << 40},
                                      {225, 0, 10},
                                      {241, 0, 20},
                                      {246, 0, 30},
                                      {232, 91, 0},
                                      {180, 92, 0},
                                      {170, 93, 0},
                                      {233, 97, 0},
                                      {177, 96, 0},
                                      {202, 105, 0},
                                      {173, 0, 0xFF01FFFF012C},
                                      {167, 0, 0xFFFF01000258}});
    const struct {
        const char* model;
        const char* vendor;
        std::uint64_t endurance, written;
        std::int32_t spare, used;
    } cases[] = {
        {"SSDSC2BB480G4", "INTEL", 275, 335'544'320, 91, 3},
        {"MZ7LH480HAHQ", "SAMSUNG", 683, 10'240, 92, 4},
        {"MTFDDAK480TDC", "MICRON", 870, 15'360, 93, -5},
        {"SATADOM-ML 3ME", "INNODISK", 0, 671'088'640, -1, 2194},
        {"SATADOM-ML 3SE3", "INNODISK", 0, 671'088'640, -1, 27'963},
    };
    for (const auto& c : cases) {
        CSmartValues values("ATA", c.model);
        EXPECT_TRUE(values.Evaluate(data));
        EXPECT_EQ(values.m_Vendor, c.vendor);
        EXPECT_EQ(values.m_PowerOnHours, 1UL << 40);
        EXPECT_EQ(
            std::tie(values.m_RatedEndurance, values.m_BytesWritten, values.m_AvailableSpare, values.m_PercentageUsed),
            std::tie(c.endurance, c.written, c.spare, c.used))
            << c.model;
    }

    CSmartValues unknown("Intel", "SSD 9000");
    EXPECT_FALSE(unknown.IsSupported() || unknown.Evaluate(data));
    EXPECT_EQ(unknown.m_Vendor, "Intel");
    EXPECT_EQ(unknown.m_PowerOnHours, 0U);
}

TEST(SmartValues, ALaterEvaluationUpdatesWhatItHas)
{
    CSmartValues values("", "SATADOM-ML 3ME");
    // The later data lacks attribute 9, so the 77 hours must survive, while attribute 173 rising
    // to 600 lifts the wear to 20 percent.
    _IDE_SMART_DATA earlier = SmartData({{9, 0, 77}, {173, 0, 300}}), later = SmartData({{173, 0, 600}});
    values.Evaluate(earlier);
    values.Evaluate(later);
    EXPECT_EQ(values.m_PercentageUsed, 20);
    EXPECT_EQ(values.m_PowerOnHours, 77U);
}

TEST(RemainingLifeTime, FollowsWearOrElseWrites)
{
    // Ten of 100 TB written in 1000 hours project to 10000 hours, leaving 9000. One TB would
    // project far more, but the result is capped at 43829 - 1000 = 42829. A spent drive gets 1
    // rather than 0, and UINT64_MAX goes with a false return.
    const struct {
        std::uint64_t hours, terabytes;
        std::int32_t used;
        std::uint64_t left;
    } cases[] = {
        {0, 5, 0, UINT64_MAX}, {1000, 0, 0, 42829},  {1000, 1, 0, 42829}, {1000, 10, 0, 9000}, {100, 200, 0, 1},
        {0, 0, 10, 39446},     {40000, 0, 10, 3829}, {39446, 0, 10, 1},   {1000, 0, 100, 1},   {1000, 0, 150, 1},
        {1000, 0, -5, 42829},  {0, 0, -5, 1},        {50000, 0, 10, 1},   {43829, 0, 0, 1},
    };
    for (const auto& c : cases) {
        std::uint64_t left = 0;
        EXPECT_EQ(CPluginHelper::ComputeRemainingLifeTime(c.hours, c.terabytes << 40, c.used, 100, left),
                  c.left != UINT64_MAX);
        EXPECT_EQ(left, c.left) << c.hours << " h, " << c.terabytes << " TB, " << c.used << " %";
    }
}

}  // namespace
}  // namespace PI
