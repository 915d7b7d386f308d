#include "pi/xml_document.h"

namespace PI {
namespace {

using VEK::XML::xml_document;

std::string ToText(const xml_document& document)
{
    std::string text;
    VEK::XML::save(document, text);
    return text;
}

void CopyThroughText(const xml_document& source, xml_document& target)
{
    if (!source.first_child()) return target.reset();
    target.load_string(ToText(source).c_str());
}

}  // namespace

CXMLDocument::CXMLDocument(const xml_document& source) : m_Document(Clone(source)) {}

CXMLDocument& CXMLDocument::operator=(const CXMLDocument& other)
{
    if (this != &other) *this = CXMLDocument(other);
    return *this;
}

const xml_document& CXMLDocument::Get() const
{
    static const xml_document empty;
    return m_Document ? *m_Document : empty;
}

xml_document& CXMLDocument::Edit()
{
    if (!m_Document) m_Document = std::make_unique<xml_document>();
    return *m_Document;
}

void CXMLDocument::CopyTo(xml_document& target) const { CopyThroughText(Get(), target); }

bool CXMLDocument::operator==(const CXMLDocument& other) const { return ToText(Get()) == ToText(other.Get()); }

std::unique_ptr<xml_document> CXMLDocument::Clone(const xml_document& source)
{
    if (!source.first_child()) return nullptr;
    auto copy = std::make_unique<xml_document>();
    CopyThroughText(source, *copy);
    return copy;
}

}  // namespace PI
