#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vek/export.h"

// The message catalog: the text of every event, result code, property, value and operation, by its label id.
// Nothing here takes a lock. Any number of threads may resolve texts, as long as none changes a language meanwhile.

/// The number of rows of the built-in catalog.
inline constexpr std::size_t kNLSDefaultCount = 3559;

/// One row of the built-in catalog.
struct VEK_API CNLSDefaultData {
    std::uint32_t m_LabelID = 0;
    std::string m_LabelName;
    std::string m_Text;  ///< English, UTF-8
};

/// One text of a language.
struct VEK_API CXMLLabel {
    std::uint32_t m_LabelID = 0;
    std::string m_Text;
};

class VEK_API CXMLLanguage {
public:
    static constexpr int kEnglish = 'e' << 8 | 'n';

    /// Fills m_Labels, once: with the English texts and, for another language, with those of m_File over them.
    /// A file that is missing or malformed is not reported. It looks like this:
    ///
    ///     <LOCALE><OBJ_LOGICAL_DRIVE Text="Logisches Laufwerk"/></LOCALE>
    void Load();

    int m_Code = 0;  ///< two ASCII letters, the first in bits 8 to 15
    std::string m_File;
    std::string m_Name;
    std::string m_Image;
    std::string m_Help;
    std::string m_Direction;
    std::string m_Version;
    std::vector<CXMLLabel> m_Labels;  ///< once loaded, one for each row of the catalog, by ascending id
};

/// A collection of languages. It starts with English alone, loaded.
class VEK_API CXMLLanguages {
public:
    CXMLLanguages();
    /// Frees the built-in catalog, which all collections share. Languages that are loaded keep their texts.
    ~CXMLLanguages();

    /// Builds the built-in catalog unless it exists.
    static void InitDefaults();
    /// Frees the built-in catalog. The next language that loads builds it again.
    static void UnInitDefaults();

    static bool LabelIDCompare(const CNLSDefaultData& first, const CNLSDefaultData& second);

    /// Replaces `what` until none is left, also where a replacement forms it anew with the text around it. Where that
    /// keeps growing the text, only the occurrences of the given text are replaced. Does nothing if `with` holds
    /// `what`.
    static void Replace(std::string& text, const std::string& what, const std::string& with);

    std::vector<CXMLLanguage> m_Languages;

private:
    friend class CXMLLanguage;

    /// The built-in catalog, built if need be and sorted by id.
    static const std::vector<CNLSDefaultData>& SortedDefaults();

    [[gnu::visibility("hidden")]] static std::vector<CNLSDefaultData>* m_pDefaults;
};

class VEK_API CLanguageSupport {
public:
    /// The English text of the label, never empty: "?" for a label without a text, and
    /// "?: There is no information available!" for an unknown id.
    static void ResolveString(unsigned int label_id, std::string& text);

    /// The process's languages, complete as soon as the library is loaded.
    static CXMLLanguages m_Languages;
};
