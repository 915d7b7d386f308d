/*
 * Writes the configuration of an array or a logical drive as an XML document. Both public
 * functions go through StartDocument, which clears the document and writes the root with size,
 * units and containers, and then append their own lists of object ids to that root. An empty list
 * leaves out its element, so a missing element means an empty list.
 */
#include "export/configuration_xml.h"

namespace ESXI_Vaduderez {
namespace {

using VEK::XML::xml_node;

// A container without drives still gets its element, so the number and order of the containers
// survive in the document.
void AppendContainers(xml_node root, const std::vector<PI::CContainer>& containers)
{
    if (containers.empty()) return;
    xml_node list = root.append_child("Containers");
    for (const PI::CContainer& container : containers) {
        xml_node drives = list.append_child("Container");
        for (const PI::CDrive& drive : container.m_Drives) {
            xml_node entry = drives.append_child("Drive");
            entry.append_attribute("ObjectID") = drive.m_ObjectID;
            entry.append_attribute("StartAddress") = drive.m_StartAddress;
            entry.append_attribute("UsedSize") = drive.m_UsedSize;
        }
    }
}

void AppendIDs(xml_node root, const char* list_name, const char* entry_name, const std::vector<std::uint64_t>& ids)
{
    if (ids.empty()) return;
    xml_node list = root.append_child(list_name);
    for (const std::uint64_t id : ids) list.append_child(entry_name).append_attribute("ObjectID") = id;
}

// Serves both record types through the member names they share. The reset has to come before the
// root is appended, or a document used twice would keep its earlier root as well.
template <class Record>
xml_node StartDocument(VEK::XML::xml_document& document, const char* name, const Record& record)
{
    document.reset();
    xml_node root = document.append_child(name);
    root.append_attribute("Size") = record.m_Size;
    root.append_attribute("Units") = static_cast<std::int32_t>(record.m_Units);
    AppendContainers(root, record.m_Containers);
    return root;
}

}  // namespace

void ArrayConfigToXml(const PI::CArray& array, VEK::XML::xml_document& document)
{
    AppendIDs(StartDocument(document, "ArrayConfiguration", array), "LogicalDrives", "LogicalDrive",
              array.m_LogicalDrives);
}

void LogicalDriveConfigToXml(const PI::CLogicalDrive& drive, VEK::XML::xml_document& document)
{
    xml_node root = StartDocument(document, "LogicalDriveConfiguration", drive);
    root.append_attribute("SpanCount") = drive.m_SpanCount;
    root.append_attribute("SpanSize") = drive.m_SpanSize;
    AppendIDs(root, "GlobalHotSpares", "Drive", drive.m_GlobalHotSpares);
    AppendIDs(root, "DedicatedHotSpares", "Drive", drive.m_DedicatedHotSpares);
    AppendIDs(root, "AssociatedLogicalDrives", "LogicalDrive", drive.m_AssociatedLogicalDrives);
}

}  // namespace ESXI_Vaduderez
