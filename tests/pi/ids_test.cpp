/*
 * Checks the tables that turn numeric ids into names, and the way back from a name to a property
 * value. Chosen rows are compared exactly, then a sweep over the id range counts the names of each
 * family, so a lost or added row shows up even if no example covers it.
 */
#include "pi/ids.h"

#include <gtest/gtest.h>

#include <climits>

namespace PI {
namespace {

// Exclusive upper end of the sweeps. An id at or above it would go uncounted, apart from INT_MAX,
// which is looked up separately.
constexpr int kPastTheLastBlock = 51000;

TEST(NameTables, GiveEachFormOfRowItsNameAndAnUnknownIdNone)
{
    struct Case {
        const std::string& (*lookup)(int);
        int id;
        const char* name;
    };
    // Names are compared letter by letter, spelling included. Two ids may share a name, as 50108
    // and 50500 do, and INT_MAX has a name only as a property.
    const Case cases[] = {
        {ErrorCodeToString, 0, "SUCCESS"},
        {ErrorCodeToString, 20067, "LOGICALDRIVE_NOT_CREATEABLE"},
        {ErrorCodeToString, 20169, "PARSE_FAILED"},
        {ErrorCodeToString, 1, ""},
        {ErrorCodeToString, INT_MAX, ""},
        {OperationIDToString, 1, "UNDEFINED"},
        {OperationIDToString, 50108, "ADD_SERVER"},
        {OperationIDToString, 50500, "ADD_SERVER"},
        {OperationIDToString, 50166, "OP_GET_EVENTS_AGENT"},
        {PropertyIDToString, 1, "UNDEFINED"},  // the first of its two rows
        {PropertyIDToString, 29900, "RUI_PROPERTIES"},
        {PropertyIDToString, 29904, "RAID_LEVEL"},
        {PropertyIDToString, 30526, "VMD_CONTROLLER_NUMER"},
        {PropertyIDToString, 35031, "PRODUCT"},
        {PropertyIDToString, 35100, "HEADING_ALL"},
        {PropertyIDToString, 35200, "BADBLOCK_LOG"},
        {PropertyIDToString, INT_MAX, "UNSPECIFIED"},
        {PropertyIDToString, 35125, ""},  // has a text, but is no property
        {PropertyValueToString, 40339, "ADAPTER_STATUS_INFO_empty"},
        {PropertyValueToString, 40605, "RAPID"},
        {PropertyValueToString, -1, ""},
        {EventIDToString, 10152, "BBU_TEMPATURE_PROBLEM"},
        {EventIDToString, 11112, "EVT_PD_STATE_CHANGE_TO_NORMAL"},
        {EventIDToString, 12057, "VADUDEREZ_CONENCTOR_MODES_WHERE_CHANGED"},
        {EventIDToString, 12372, "EVT_PD_STATE_CHANGEJOURNALING_TO_AVAIL"},
        {EventIDToString, 12146, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.id), c.name) << c.id;
}

TEST(NameTables, HoldEveryIdOfTheirFamily)
{
    const auto named = [](auto lookup) {
        int count = lookup(INT_MAX).empty() ? 0 : 1;
        for (int id = 0; id < kPastTheLastBlock; ++id) count += lookup(id).empty() ? 0 : 1;
        return count;
    };
    // Adding or removing a named id changes its family's total, which must then be adjusted here.
    EXPECT_EQ(named(ErrorCodeToString), 176);
    EXPECT_EQ(named(OperationIDToString), 165);
    EXPECT_EQ(named(PropertyIDToString), 655);
    EXPECT_EQ(named(PropertyValueToString), 668);  // VAL_NULL has the empty name
    EXPECT_EQ(named(EventIDToString), 1433);
}

TEST(StringToPropertyValue, UndoesTheLookupAndMatchesExactly)
{
    for (int value = 0; value < kPastTheLastBlock; ++value) {
        const std::string& name = PropertyValueToString(value);
        if (name.empty()) continue;
        // This also requires names to be unique: if two values shared one, the lookup could give
        // back only one of them. The fallback -1 lies outside the loop's range, so it cannot pass
        // for a match.
        EXPECT_EQ(StringToPropertyValue(name, -1), value);
    }
    // The empty name is a match for value 0, so the fallback 9 is not used.
    EXPECT_EQ(StringToPropertyValue("", 9), 0);
    for (const char* near_miss : {"raid5", "RAID5 ", "VAL_RAID5", "ADAPTER_STATUS_INFO_EMPTY"}) {
        EXPECT_EQ(StringToPropertyValue(near_miss, 7), 7) << near_miss;
    }
}

}  // namespace
}  // namespace PI
