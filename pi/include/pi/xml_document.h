#pragma once

#include <memory>
#include <string>

#include "pi/export.h"
#include "vek/xml.h"

namespace PI {

/// An XML document that can be copied, moved and compared. It allocates nothing until somebody writes to it.
///
/// A copy goes through the document's text, and so loses comments, processing instructions, the declaration, the
/// document type and text that is only white space.
class PI_API CXMLDocument {
public:
    CXMLDocument() = default;
    explicit CXMLDocument(const VEK::XML::xml_document& source);
    CXMLDocument(const CXMLDocument& other) : m_Document(other.m_Document ? Clone(*other.m_Document) : nullptr) {}
    CXMLDocument(CXMLDocument&&) = default;
    CXMLDocument& operator=(const CXMLDocument& other);
    CXMLDocument& operator=(CXMLDocument&&) = default;
    ~CXMLDocument() = default;

    /// The document, for reading. The reference is valid until this object is edited, assigned to or destroyed.
    const VEK::XML::xml_document& Get() const;

    /// The document, for changing in place.
    VEK::XML::xml_document& Edit();

    /// Replaces the content of `target` with a copy of this document.
    void CopyTo(VEK::XML::xml_document& target) const;

    /// Documents are equal when they give the same text.
    bool operator==(const CXMLDocument& other) const;

private:
    /// Null for an empty source.
    static std::unique_ptr<VEK::XML::xml_document> Clone(const VEK::XML::xml_document& source);

    std::unique_ptr<VEK::XML::xml_document> m_Document;
};

}  // namespace PI
