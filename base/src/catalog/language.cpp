/*
 * Fills a language's labels in two layers: a copy of every built-in row, then, for a language
 * other than English, the texts of its XML file over them. The copy keeps the order of the sorted
 * rows, and the overlay relies on that when it uses a row's position as the label's. Labels that
 * the file lacks keep their English text.
 */
#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <string_view>
#include <utility>

#include "vek/catalog.h"
#include "vek/trace.h"
#include "vek/xml.h"

namespace {

/// Applied in this order, after the XML library has decoded its own entities.
constexpr std::pair<const char*, const char*> kEscapes[] = {
    {"\\n", "\n"}, {"\\r", "\r"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""},
};

// The second decoding matters for text that was escaped twice: the parser turns &amp;lt; into
// &lt;, and this turns that into <.
std::string Unescaped(std::string text)
{
    for (const auto& [escape, character] : kEscapes) boost::replace_all(text, escape, character);
    return text;
}

/// Label i belongs to row i.
void OverlayFile(const std::string& path, const std::vector<CNLSDefaultData>& rows, std::vector<CXMLLabel>& labels)
{
    VEK::XML::xml_document document;
    document.load_file(path.c_str());  // whatever the parser delivers of a faulty file is used

    for (const VEK::XML::xml_node element : document.select_node("/LOCALE").node().children()) {
        const std::string_view name = element.name();
        if (name.starts_with("PSEUDO_OBJ_")) continue;
        // A linear search, because the rows are sorted by id and not by name.
        const auto row = std::ranges::find(rows, name, &CNLSDefaultData::m_LabelName);
        if (row == rows.end()) continue;

        const std::string text = Unescaped(element.attribute("Text").value());
        // An absent Text attribute reads as empty, so it too brings back the English text, even
        // over an earlier element of the same name.
        labels[row - rows.begin()].m_Text = text.empty() ? row->m_Text : text;
    }
}

}  // namespace

void CXMLLanguage::Load()
{
    // Labels that are present mark the language as loaded, so a later change of m_Code or m_File
    // has no effect on them.
    if (!m_Labels.empty()) return;
    if (m_Code != kEnglish) {
        VEKTrace(VEK::kTraceOthers, "NLS: Loading language: %c%c")
            << static_cast<unsigned char>(m_Code >> 8) << static_cast<unsigned char>(m_Code);
    }

    const std::vector<CNLSDefaultData>& rows = CXMLLanguages::SortedDefaults();
    m_Labels.reserve(rows.size());
    for (const CNLSDefaultData& row : rows) m_Labels.push_back({row.m_LabelID, row.m_Text});

    if (m_Code != kEnglish) OverlayFile(m_File, rows, m_Labels);
}
