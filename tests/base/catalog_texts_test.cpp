// The rules that the rows of the id lists keep, so that a new row cannot break one unnoticed.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vek/catalog.h"
#include "vek/ids/enumerations.h"

namespace {

using namespace PI;

struct Row {
    int id;
    std::string_view label;
    std::string_view text;
};

constexpr Row kRows[] = {
#include "vek/ids/catalog_rows.inc"
};

std::vector<Row> RowsLabelled(std::string_view prefix)
{
    std::vector<Row> rows;
    std::ranges::copy_if(kRows, std::back_inserter(rows),
                         [&](const Row& row) { return row.label.starts_with(prefix); });
    return rows;
}

std::string TextOf(int id)
{
    std::string text;
    CLanguageSupport::ResolveString(static_cast<unsigned int>(id), text);
    return text;
}

/// The characters behind the percent signs, sorted: "12" for "%2 on %1".
std::string MarkersOf(std::string_view text)
{
    std::string markers;
    for (auto at = text.find('%'); at != text.npos; at = text.find('%', at + 1)) {
        markers += at + 1 < text.size() ? text[at + 1] : '%';
    }
    std::ranges::sort(markers);
    return markers;
}

/// What is left of a text as a key in the JSON list of settable properties.
std::string KeyOf(std::string_view text)
{
    std::string key;
    for (const char c : text) {
        if (std::string_view(" /()-.[]_").find(c) == text.npos) key += static_cast<char>(std::tolower(c));
    }
    return key;
}

TEST(CatalogTexts, EveryRowResolvesToItsOwnText)
{
    std::vector<std::string_view> without_text;
    for (const Row& row : kRows) {
        if (row.text.empty()) without_text.push_back(row.label);
        EXPECT_EQ(TextOf(row.id), row.text.empty() ? "?" : row.text) << row.label;
    }
    EXPECT_THAT(without_text, testing::UnorderedElementsAre("TABHDR_EMPTY", "OBJ_UNSPECIFIED", "PROP_UNSPECIFIED"));
}

TEST(CatalogTexts, IdsAndLabelsRepeatOnlyWhereTheyAlwaysHave)
{
    std::map<int, int> ids;
    std::map<std::string_view, int> labels;
    std::vector<int> repeated_ids;
    std::vector<std::string_view> repeated_labels;
    for (const Row& row : kRows) {
        if (ids[row.id]++ > 0) repeated_ids.push_back(row.id);
        if (labels[row.label]++ > 0) repeated_labels.push_back(row.label);
    }
    EXPECT_THAT(repeated_ids, testing::UnorderedElementsAre(40605, 2147483647));
    EXPECT_THAT(repeated_labels, testing::ElementsAre("VAL_RAPID"));
}

TEST(CatalogTexts, EventsUseEachMarkerOnceAndSkipNone)
{
    for (const Row& row : RowsLabelled("EVT_")) {
        EXPECT_TRUE(std::string_view("123456").starts_with(MarkersOf(row.text))) << row.label << ": " << row.text;
    }
}

TEST(CatalogTexts, ThePluginsEventsUseExactlyThePlaceholdersThatItFills)
{
    struct Range {
        int first;
        int last;
        std::string_view markers;
    };
    constexpr Range kFilled[] = {
        {10045, 10045, "12"},   {10132, 10132, "1"},     {11098, 11099, "12"},     {12000, 12005, "1"},
        {12006, 12007, "1234"}, {12008, 12009, "123"},   {12010, 12020, "1234"},   {12021, 12023, "12"},
        {12024, 12024, "1"},    {12025, 12027, "1234"},  {12028, 12028, "123"},    {12029, 12029, "12"},
        {12030, 12030, "123"},  {12031, 12031, "1"},     {12032, 12033, "123456"}, {12034, 12034, "12345"},
        {12035, 12036, "12"},   {12037, 12038, "1234"},  {12039, 12039, "12"},     {12040, 12057, "1"},
        {12058, 12062, "1234"}, {12063, 12065, "12345"}, {12066, 12066, "123456"}, {12067, 12068, "12345"},
        {12069, 12070, "1"},    {12071, 12075, "1234"},  {12076, 12076, "123"},    {12077, 12077, "12345"},
        {12078, 12078, "123"},  {12079, 12079, "12"},    {12080, 12081, "12345"},  {12082, 12082, "1234"},
        {12083, 12083, "123"},  {12084, 12084, "12"},    {12085, 12085, "123"},    {12086, 12086, "12"},
        {12087, 12087, "123"},  {12088, 12088, "1234"},  {12089, 12089, "123"},    {12090, 12090, "12"},
        {12091, 12093, "123"},  {12094, 12095, "1"},     {12096, 12096, "12"},     {12097, 12101, "1"},
    };
    for (const Range& range : kFilled) {
        for (int id = range.first; id <= range.last; ++id) EXPECT_EQ(MarkersOf(TextOf(id)), range.markers) << id;
    }
    for (const auto prefix : {"EVT_LD_STATE_CHANGE_", "EVT_PD_STATE_CHANGE_"}) {
        for (const Row& row : RowsLabelled(prefix)) EXPECT_EQ(MarkersOf(row.text), "12") << row.label;
    }
}

TEST(CatalogTexts, OnlyEventsAndConfirmationsHoldNumberedMarkers)
{
    for (const Row& row : RowsLabelled("CONFIRM_"))
        EXPECT_THAT(MarkersOf(row.text), testing::AnyOf("", "1")) << row.label;
    for (const auto prefix : {"ERR_", "OBJ_", "OP_", "PROP_", "VAL_"}) {
        for (const Row& row : RowsLabelled(prefix)) EXPECT_EQ(MarkersOf(row.text), "") << row.label;
    }
}

TEST(CatalogTexts, NoTwoPropertiesAndNoTwoValuesShareAJsonKey)
{
    for (const auto prefix : {"PROP_", "VAL_"}) {
        std::map<std::string, int> owners;
        for (const Row& row : RowsLabelled(prefix)) {
            EXPECT_EQ(owners.try_emplace(KeyOf(row.text), row.id).first->second, row.id) << row.text;
        }
    }
}

TEST(CatalogTexts, KeysThatClientsUseStayAsTheyAre)
{
    const std::map<int, std::string_view> keys = {
        {PROP_NAME, "name"},
        {PROP_POLL_INTERVAL, "pollinterval"},
        {PROP_REBUILD_PRIORITY, "rebuildpriority"},
        {PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, "parallelsurfacescancount"},
        {PROP_SURFACE_ANALYSIS_PRIORITY, "surfaceanalysispriority"},
        {PROP_DRIVE_WRITE_CACHE_CONFIGURED, "drivewritecacheconfigured"},
        {PROP_DRIVE_WRITE_CACHE_UNCONFIGURED, "drivewritecacheunconfigured"},
        {PROP_DRIVE_WRITE_CACHE_HBA, "drivewritecachehba"},
        {PROP_CONTROLLER_MODE, "controllermode"},
        {PROP_SPARE_ACTIVATION_MODE, "spareactivationmode"},
        {PROP_EXPAND_PRIORITY, "expandpriority"},
        {PROP_ENCRYPTION_MODE, "encryptionmode"},
        {PROP_ARRAY_SPARE_TYPE, "sparetype"},
        {PROP_ACCELERATOR, "accelerator"},
        {VAL_UNKNOWN, "unknown"},
        {VAL_NONE, "none"},
        {VAL_CONTROLLER_CACHE, "controllercache"},
        {VAL_IO_BYPASS, "iobypass"},
        {VAL_LU_CACHE, "lucache"},
    };
    for (const auto& [id, key] : keys) EXPECT_EQ(KeyOf(TextOf(id)), key);
}

}  // namespace
