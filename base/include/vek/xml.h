#pragma once

#include <pugixml.hpp>
#include <string>

#include "vek/export.h"

/// The XML library, pugixml.
namespace VEK::XML {

using namespace pugi;

/// Appends to `text` what xml_document::save writes with the same arguments.
VEK_API void save(const xml_document& document, std::string& text, const char* indent = "\t",
                  unsigned int flags = format_default, xml_encoding encoding = encoding_auto);

}  // namespace VEK::XML
