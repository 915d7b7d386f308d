/*
 * Saves an XML document to a string: pugixml hands its output in pieces to a writer that appends
 * them, so what the string held before stays in front.
 */
#include "vek/xml.h"

namespace VEK::XML {
namespace {

class StringWriter final : public xml_writer {
public:
    explicit StringWriter(std::string& text) : m_Text(text) {}

    void write(const void* data, std::size_t size) override { m_Text.append(static_cast<const char*>(data), size); }

private:
    std::string& m_Text;
};

}  // namespace

void save(const xml_document& document, std::string& text, const char* indent, unsigned int flags,
          xml_encoding encoding)
{
    StringWriter writer(text);
    document.save(writer, indent, flags, encoding);
}

}  // namespace VEK::XML
