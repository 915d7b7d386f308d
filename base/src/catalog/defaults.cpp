/*
 * Builds the shared built-in catalog from a constant table and hands it out sorted by id. A
 * language that loads goes through SortedDefaults, which builds the rows if they are absent, sorts
 * them and then fills in missing texts. The reference it returns is valid only until
 * UnInitDefaults frees the rows.
 */
#include <algorithm>
#include <iterator>
#include <memory>

#include "vek/catalog.h"
#include "vek/ids/row_forms.h"
#include "vek/trace.h"

namespace {

struct BuiltInRow {
    std::uint32_t id;
    const char* label;
    const char* text;
};

constexpr BuiltInRow kBuiltInRows[] = {
#include "vek/ids/catalog_rows.inc"
};
static_assert(std::size(kBuiltInRows) == kNLSDefaultCount);

/// Gives "?" to the sorted rows that lack a text, as far as the first id that repeats.
void MarkMissingTexts(std::vector<CNLSDefaultData>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].m_Text.empty()) rows[i].m_Text = "?";
        // Tested after the marking, so the first repeat is still covered: with ids 5, 7, 7, 9 the
        // first three rows are marked and 9 is left as it is.
        if (i > 0 && rows[i].m_LabelID <= rows[i - 1].m_LabelID) return;
    }
}

}  // namespace

std::vector<CNLSDefaultData>* CXMLLanguages::m_pDefaults = nullptr;

void CXMLLanguages::InitDefaults()
{
    if (m_pDefaults) return;
    auto rows = std::make_unique<std::vector<CNLSDefaultData>>();
    rows->reserve(kNLSDefaultCount);
    for (const BuiltInRow& row : kBuiltInRows) rows->push_back({row.id, row.label, row.text});
    // Published only when complete. If a push_back throws, the rows are freed, the pointer stays
    // null and a later call starts afresh.
    m_pDefaults = rows.release();
}

void CXMLLanguages::UnInitDefaults()
{
    VEKTrace(VEK::kTraceStartEnd, "CXMLLanguages::UnInitDefaults ENTER");
    delete m_pDefaults;
    m_pDefaults = nullptr;
    VEKTrace(VEK::kTraceStartEnd, "CXMLLanguages::UnInitDefaults LEAVE");
}

bool CXMLLanguages::LabelIDCompare(const CNLSDefaultData& first, const CNLSDefaultData& second)
{
    return first.m_LabelID < second.m_LabelID;
}

const std::vector<CNLSDefaultData>& CXMLLanguages::SortedDefaults()
{
    InitDefaults();
    std::vector<CNLSDefaultData>& rows = *m_pDefaults;
    if (!std::ranges::is_sorted(rows, LabelIDCompare)) std::ranges::sort(rows, LabelIDCompare);
    MarkMissingTexts(rows);
    return rows;
}
