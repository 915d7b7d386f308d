#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <utility>

#include "vek/catalog.h"
#include "vek/trace.h"

namespace {

/// How many replacements beyond one for each character may lengthen a text before it counts as growing for ever.
constexpr std::size_t kSpareReplacements = 1024;

CXMLLanguage BuiltInLanguage()
{
    return {.m_Code = CXMLLanguage::kEnglish,
            .m_Name = "English",
            .m_Image = "public/Wendrel/images/en.gif",
            .m_Help = "public/help/en",
            .m_Direction = "LEFT_TO_RIGHT",
            .m_Version = "1.0"};
}

/// Null when the language has no such label.
const CXMLLabel* FindLabel(const CXMLLanguage& language, std::uint32_t id)
{
    const auto label = std::ranges::lower_bound(language.m_Labels, id, {}, &CXMLLabel::m_LabelID);
    return label != language.m_Labels.end() && label->m_LabelID == id ? &*label : nullptr;
}

/// Looks in English or, when the collection lacks it, in the first language.
const CXMLLabel* FindLabel(std::vector<CXMLLanguage>& languages, std::uint32_t id)
{
    const auto english = std::ranges::find(languages, CXMLLanguage::kEnglish, &CXMLLanguage::m_Code);
    if (english == languages.end()) return languages.empty() ? nullptr : FindLabel(languages.front(), id);
    english->Load();
    return FindLabel(*english, id);
}

}  // namespace

CXMLLanguages::CXMLLanguages() : m_Languages{BuiltInLanguage()}
{
    SortedDefaults();  // without the catalog there is nothing to serve, so a failure here is not caught
    try {
        m_Languages.front().Load();
    } catch (const std::exception& error) {
        VEKTrace(VEK::kTraceOthers,
                 "CXMLLanguages::CXMLLanguages () -> m_Languages[0].Load () exception, e.what() = %s")
            << error.what();
    }
}

CXMLLanguages::~CXMLLanguages()
{
    VEKTrace(VEK::kTraceStartEnd, "CXMLLanguages::~CXMLLanguages ENTER");
    UnInitDefaults();
    VEKTrace(VEK::kTraceStartEnd, "CXMLLanguages::~CXMLLanguages LEAVE");
}

void CXMLLanguages::Replace(std::string& text, const std::string& what, const std::string& with)
{
    if (with.find(what) != std::string::npos) return;

    const bool grows = with.size() > what.size();
    std::size_t replacements_left = text.size() + kSpareReplacements;
    std::string result = text;
    for (std::size_t at = result.find(what); at != std::string::npos; at = result.find(what)) {
        if (grows && replacements_left-- == 0) {
            result = boost::replace_all_copy(text, what, with);
            break;
        }
        result.replace(at, what.size(), with);
    }
    text = std::move(result);
}

CXMLLanguages CLanguageSupport::m_Languages;

void CLanguageSupport::ResolveString(unsigned int label_id, std::string& text)
{
    text.clear();
    if (const CXMLLabel* label = FindLabel(m_Languages.m_Languages, label_id)) {
        text = label->m_Text.empty() ? "?" : label->m_Text;
    } else {
        VEKTrace(VEK::kTraceOthers, "Label-ID=%d\t??? not found ???") << label_id;
        text = "?: There is no information available!";
    }
}
