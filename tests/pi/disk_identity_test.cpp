/*
 * Checks the helpers that work out a disk's identity from the text it reports: vendor and model,
 * spindle speed, serial number and whether the disk is virtual. Except for the last, which returns
 * its answer, they return a status and write the result through a reference. Each test is a table
 * of inputs whose near misses mark where a rule ends.
 */
#include <gtest/gtest.h>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

TEST(DiskIdentity, ReportedTextSplitsIntoVendorAndModel)
{
    // A vendor's name counts at either end, but only as a separate word, so XINTEL gives the
    // unknown vendor "--". SATADOM-ML is recognized in capitals only; in small letters the text is
    // merely split at the blank. ST needs more than a digit after it to mean Seagate, as ST9X5
    // shows.
    const struct {
        const char *reported, *vendor, *model;
    } cases[] = {
        {"  INTEL SSDSC2BB480G4  ", "INTEL", "SSDSC2BB480G4"},
        {"SSDSC2BB480G4  INTEL", "INTEL", "SSDSC2BB480G4"},
        {"XINTEL", "--", "XINTEL"},
        {"Micron_5100_MTFDDAK480TCB", "MICRON", "MTFDDAK480TCB"},
        {"MICRON", "MICRON", "MICRON"},
        {"SATADOM-ML 3ME", "INNODISK", "SATADOM-ML 3ME"},
        {"satadom-ml 3me", "satadom-ml", "3me"},
        {"M.2 (S42) 3IE4", "M.2", "(S42) 3IE4"},
        {"OPTIARC DVD RW", "SONY", "OPTIARC DVD RW"},
        {"HL-DT-ST DVDRAM", "LG", "HL-DT-ST DVDRAM"},
        {"HL-DT-STDVD", "LG", "HL-DT-STDVD"},
        {"ST9500325AS", "SEAGATE", "ST9500325AS"},
        {"ST9X5", "--", "ST9X5"},
        {"ST", "--", "ST"},
        {"STEC1234", "STEC", "STEC1234"},
        {"HTS545050B9A300", "HGST", "HTS545050B9A300"},
        {"", "--", ""},
    };
    for (const auto& c : cases) {
        // The stale texts show that both results are written even when the reported text is empty.
        std::string vendor = "stale", model = "stale";
        EXPECT_EQ(CPluginHelper::SplitSATAModelName(c.reported, vendor, model), ERR_SUCCESS);
        EXPECT_EQ(vendor, c.vendor) << c.reported;
        EXPECT_EQ(model, c.model) << c.reported;
    }
}

TEST(DiskIdentity, SpindleSpeedFollowsVendorAndModel)
{
    // The vendor is compared without regard to case, the model exactly: the same WD model in small
    // letters falls back to 7200. The vendor also selects the rule, so a Seagate model under INTEL
    // gets 7200 as well.
    const struct {
        const char *vendor, *model;
        std::uint64_t rpm;
    } cases[] = {
        {"wd", "WD740ADFD-00NLR1", 10000}, {"WDC", "wd740adfd-00nlr1", 7200}, {"Hitachi", "HTS545050B9A300", 5400},
        {"HGST", "HUC156060", 15000},      {"HGST", "HUC101212", 10000},      {"HGST", "HU", 7200},
        {"BRELVAR", "QTX5123BT", 4200},    {"BRELVAR", "QTX5123BH", 5400},    {"BRELVAR", "QTW5123BH", 7200},
        {"BRELVAR", "QTW5", 7200},         {"Seagate", "ST9500325AS", 5400},  {"SEAGATE", "ST9500325ASG", 7200},
        {"INTEL", "ST9500325AS", 7200},
    };
    for (const auto& c : cases) {
        std::uint64_t rpm = 0;
        EXPECT_EQ(CPluginHelper::GetSATARPM(c.vendor, c.model, rpm), ERR_SUCCESS);
        EXPECT_EQ(rpm, c.rpm) << c.vendor << ' ' << c.model;
    }
}

TEST(DiskIdentity, SerialNumberLosesTheVendorsAdditions)
{
    // A WD prefix is removed only if something remains after it. The Hitachi model must match in
    // full, though in either case, before six characters are dropped; one more character in the
    // model prevents it. Seagate numbers are cut to eight characters, and shorter ones stay.
    const struct {
        const char *vendor, *model, *reported, *corrected;
    } cases[] = {
        {"WD", "", "wd-X1", "X1"},
        {"WDC", "", "WD-", "WD-"},
        {"HGST", "hte541010a9e68", "JA1000ABCDEF", "ABCDEF"},
        {"HGST", "HTE541010A9E680", "JA1000ABCDEF", "JA1000ABCDEF"},
        {"SEAGATE", "", "123456789", "12345678"},
        {"SEAGATE", "", "1234", "1234"},
        {"TOSHIBA", "", "WD-123456789", "WD-123456789"},
    };
    for (const auto& c : cases) {
        std::string serial = c.reported;
        EXPECT_EQ(CPluginHelper::CorrectSerialNumber(c.vendor, c.model, serial), ERR_SUCCESS);
        EXPECT_EQ(serial, c.corrected);
    }
}

TEST(DiskIdentity, SpeedClassesIncludeTheirUpperBound)
{
    // Each pair of neighbours sits on both sides of a bound: 5000 still belongs to 4.2, and 5001
    // is the first of 5.4.
    const std::pair<std::uint64_t, float> cases[] = {
        {0, 4.2F},     {5000, 4.2F},   {5001, 5.4F},   {7000, 5.4F},   {7001, 7.2F},   {9000, 7.2F},
        {9001, 10.0F}, {14000, 10.0F}, {14001, 15.0F}, {19000, 15.0F}, {19001, 20.0F}, {UINT64_MAX, 20.0F},
    };
    for (const auto& [rpm, expected] : cases) {
        float speed_class = 0;
        EXPECT_EQ(CPluginHelper::RoundRPM(rpm, speed_class), ERR_SUCCESS);
        EXPECT_EQ(speed_class, expected) << rpm;
    }
}

TEST(DiskIdentity, VirtualDiskIsKnownByExactVendorOrId)
{
    for (const char* vendor : {"VMware", "\xCE\xFA"}) EXPECT_TRUE(CPluginHelper::IsVirtualDisk(vendor));
    // Case, a trailing blank and the order of the two bytes all matter.
    for (const char* vendor : {"VMWARE", "VMware ", "\xFA\xCE", ""}) EXPECT_FALSE(CPluginHelper::IsVirtualDisk(vendor));
}

}  // namespace
}  // namespace PI
