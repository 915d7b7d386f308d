// Reads the documents in which a plug-in describes its arrays and logical drives.

#include "pi/configuration.h"
#include "vek/decimal.h"

namespace PI {
namespace {

using VEK::XML::xml_document;
using VEK::XML::xml_node;

std::uint64_t Number(const xml_node& element, const char* attribute)
{
    return VEK::ReadDecimal<std::uint64_t>(element.attribute(attribute).value()).value_or(0);
}

CDrive ReadSegment(const xml_node& element)
{
    CDrive drive;
    drive.m_ObjectID = Number(element, "ObjectID");
    drive.m_StartAddress = Number(element, "StartAddress");
    drive.m_UsedSize = Number(element, "UsedSize");
    drive.m_IsConfigurable = VEK::ReadDecimal<bool>(element.attribute("IsConfigurable").value()).value_or(true);
    drive.m_LogicalDrive = Number(element, "LogicalDrive");
    drive.m_LogicalOwner = Number(element, "LogicalOwner");
    return drive;
}

/// XPath alone promises no order.
VEK::XML::xpath_node_set InDocumentOrder(const xml_document& document, const char* path)
{
    VEK::XML::xpath_node_set nodes = document.select_nodes(path);
    nodes.sort();
    return nodes;
}

std::vector<CContainer> ReadContainers(const xml_document& document, const char* path)
{
    std::vector<CContainer> containers;
    for (const auto& found : InDocumentOrder(document, path)) {
        CContainer& container = containers.emplace_back();
        for (const xml_node& child : found.node().children()) container.m_Drives.push_back(ReadSegment(child));
    }
    return containers;
}

std::vector<std::uint64_t> ReadIdentifiers(const xml_document& document, const char* path)
{
    std::vector<std::uint64_t> identifiers;
    for (const auto& found : InDocumentOrder(document, path)) identifiers.push_back(Number(found.node(), "ObjectID"));
    return identifiers;
}

}  // namespace

CLogicalDrive::CLogicalDrive(const xml_document& document)
{
    const xml_node root = document.select_node("/LogicalDriveConfiguration").node();
    m_Size = Number(root, "Size");
    m_Units = static_cast<std::uint32_t>(Number(root, "Units"));
    m_SpanCount = Number(root, "SpanCount");
    m_SpanSize = Number(root, "SpanSize");
    m_Containers = ReadContainers(document, "/LogicalDriveConfiguration/Containers/Container");
    m_GlobalHotSpares = ReadIdentifiers(document, "/LogicalDriveConfiguration/GlobalHotSpares/Drive");
    m_DedicatedHotSpares = ReadIdentifiers(document, "/LogicalDriveConfiguration/DedicatedHotSpares/Drive");
    m_AssociatedLogicalDrives =
        ReadIdentifiers(document, "/LogicalDriveConfiguration/AssociatedLogicalDrives/LogicalDrive");
}

CArray::CArray(const xml_document& document)
{
    const xml_node root = document.select_node("/ArrayConfiguration").node();
    m_Size = Number(root, "Size");
    m_Units = static_cast<std::uint32_t>(Number(root, "Units"));
    m_Containers = ReadContainers(document, "/ArrayConfiguration/Containers/Container");
    m_LogicalDrives = ReadIdentifiers(document, "/ArrayConfiguration/LogicalDrives/LogicalDrive");
    std::erase(m_LogicalDrives, 0U);
}

}  // namespace PI
