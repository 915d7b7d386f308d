/*
 * Turns the answers of operations that only inform into text for the user. ResultPrinterOf picks
 * the printer for an operation, and the caller runs it with a stream and the answered Request,
 * which holds the operation with its results, the object it concerned and the topology. Answers
 * name drives and arrays by number or ID, so the printers look them up in that topology and show
 * what they find as tables. The pointers collected on the way refer to objects of the topology,
 * which must stay alive until the table is written. PrintEvents needs no Request and can be called
 * directly.
 */
#include "results.h"

#include <rapidjson/document.h>

#include <limits>
#include <ostream>

#include "listings.h"
#include "values.h"

namespace host {
namespace {

using namespace PI;

/// The operations count sizes in blocks of 512 bytes, whatever the drives' own.
constexpr std::uint64_t kBlocksPerMegabyte = 2048;

void PrintObjects(std::ostream& out, const std::string& title, const Topology& topology, const Objects& objects)
{
    // An empty list still gets its title, so the user sees that there was an answer and that it
    // names nothing.
    if (objects.empty()) {
        out << title << ": none\n";
    } else {
        out << title << ":\n" << ObjectTable(topology, objects);
    }
}

void PrintDrives(std::ostream& out, const std::string& title, const Request& answered,
                 const std::vector<std::uint64_t>& numbers)
{
    Objects drives;
    for (const std::uint64_t number : numbers) {
        // Device numbers are looked up on the adapter of the answered object. A number that no
        // drive there has is dropped, so the table can be shorter than the list, or read "none".
        if (const CObject* drive = answered.topology.Drive(answered.object, number)) drives.push_back(drive);
    }
    PrintObjects(out, title, answered.topology, drives);
}

void PrintLevels(std::ostream& out, const Request& answered)
{
    const auto size = [](std::uint64_t blocks) {
        // The largest 64-bit value means that there is no limit. Otherwise the division drops the
        // rest: 1,172,123,568 blocks become 572,325 MB, which SizeText shows in GB as 558.9.
        return blocks == std::numeric_limits<std::uint64_t>::max() ? "any" : SizeText(blocks / kBlocksPerMegabyte);
    };
    Table table({{"LEVEL"}, {"DISKS"}, {"SMALLEST", Table::kRight}, {"LARGEST", Table::kRight}, {"STRIP SIZES"}});
    for (const CLevel& level : answered.operation.m_Levels) {
        table.Add({PropertyValueToString(level.m_RaidLevel),
                   std::to_string(level.m_MinDrives) + " to " + std::to_string(level.m_MaxDrives),
                   size(level.m_MinSize), size(level.m_MaxSize), ChoiceNames(level.m_StripeSizes)});
    }
    if (answered.operation.m_Levels.empty()) {
        out << "No RAID level is possible.\n";
    } else {
        out << table;
    }

    Objects configurable;
    for (const CDrive& drive : answered.operation.m_Drives) {
        // At throws std::out_of_range for an ID that the topology lacks, so the answer and the
        // topology must belong together.
        if (drive.m_IsConfigurable) configurable.push_back(&answered.topology.At(drive.m_ObjectID));
    }
    PrintObjects(out << '\n', "Disks that can be configured", answered.topology, configurable);
}

void PrintMigrations(std::ostream& out, const Request& answered)
{
    // The migrations from one level follow each other.
    std::vector<std::pair<std::uint32_t, Words>> by_source;
    for (const CMigration& migration : answered.operation.m_Migrations) {
        const std::uint32_t source = migration.m_SourceRaidLevel;
        // Only neighbours are merged. The pairs 0 to 1, 0 to 5 and 1 to 5 give two rows, one for
        // source 0 with two targets and one for source 1. A source that came back later would get
        // a second row.
        if (by_source.empty() || by_source.back().first != source) by_source.emplace_back(source, Words());
        by_source.back().second.push_back(PropertyValueToString(migration.m_TargetRaidLevel));
    }
    Table table({{"FROM"}, {"TO"}});
    for (const auto& [source, targets] : by_source) table.Add({PropertyValueToString(source), Join(targets, "|")});
    out << table;
}

void PrintConfiguration(std::ostream& out, const Request& answered)
{
    // Only the first logical drive is read, and at() throws when the answer has none. Each of its
    // containers gets a table of its own.
    for (const CContainer& container : answered.operation.m_LogicalDrives.at(0).m_Containers) {
        Objects drives;
        for (const CDrive& drive : container.m_Drives) drives.push_back(&answered.topology.At(drive.m_ObjectID));
        PrintObjects(out, "Disks", answered.topology, drives);
    }
}

void PrintHealCandidates(std::ostream& out, const Request& answered)
{
    // The results are read by position, not by property ID: the numbers of the candidates come
    // first, then the value for the line above them. at() throws when either is absent.
    const std::vector<CProperty>& results = answered.operation.m_Properties;
    out << "Disks to replace: " << ValueText(results.at(1)) << '\n';
    PrintDrives(out, "Candidates", answered, results.at(0).m_ValueData.m_MultiLong.m_Values);
}

void PrintResizeCandidates(std::ostream& out, const Request& answered)
{
    rapidjson::Document collection;
    collection.Parse(answered.operation.m_Properties.at(0).m_ValueData.m_String.m_Value.c_str());
    // A failed parse leaves the document null instead of throwing, so this one check catches both
    // broken JSON and JSON that is not an object.
    if (!collection.IsObject()) throw Error("the plug-in's list of candidates cannot be read");

    // Both lists have the same form: an array of device numbers, and a limit under a key of its
    // own. The limit only goes into the title and does not shorten the list.
    const auto print = [&](const std::string& verb, const char* list, const char* limit) {
        std::vector<std::uint64_t> numbers;
        for (const auto& number : collection[list].GetArray()) numbers.push_back(number.GetUint64());
        const std::string most = std::to_string(collection[limit].GetUint64());
        PrintDrives(out, "Disks to " + verb + " (at most " + most + ")", answered, numbers);
    };
    print("add", "to_add", "max_to_add");
    out << '\n';
    print("remove", "to_remove", "max_to_remove");
}

void PrintSpareCandidates(std::ostream& out, const Request& answered)
{
    // The plug-in spells the type of spare as a RAID level.
    const auto arrays_of = [&](std::uint32_t level) {
        Objects arrays;
        for (const CLogicalDrive& entry : answered.operation.m_LogicalDrives) {
            const CObject* array = answered.topology.Array(answered.object, entry.m_ArrayNumber);
            // An entry whose array number is not found on the adapter is passed over.
            if (array && entry.m_RaidLevel == level) arrays.push_back(array);
        }
        return arrays;
    };
    // Both calls sift the same entries, so an entry with any other level shows up in neither list.
    PrintObjects(out, "As a dedicated spare", answered.topology, arrays_of(VAL_RAID0));
    PrintObjects(out << '\n', "As an auto-replace spare", answered.topology, arrays_of(VAL_RAID1));
}

void PrintCollectedEvents(std::ostream& out, const Request& answered) { PrintEvents(out, answered.operation.m_Events); }

}  // namespace

// An operation without a case here gives null, so a new one that informs needs its printer added
// to this switch.
ResultPrinter* ResultPrinterOf(_OPERATION_ID operation)
{
    switch (operation) {
        case OP_GET_EVENTS: return PrintCollectedEvents;
        case OP_GET_RAID_LEVEL_INFORMATION: return PrintLevels;
        case OP_GET_RAID_MIGRATION_INFORMATION: return PrintMigrations;
        case OP_GET_LOGICAL_DRIVE_CONFIGURATION: return PrintConfiguration;
        case OP_GET_COLLECTION_FOR_HEAL_ARRAY: return PrintHealCandidates;
        case OP_COLLECTION_FOR_ADD_REM_PD_ARRAY: return PrintResizeCandidates;
        case OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE: return PrintSpareCandidates;
        default: return nullptr;
    }
}

void PrintEvents(std::ostream& out, const std::vector<CEvent>& events)
{
    if (events.empty()) {
        out << "No events are waiting.\n";
    } else {
        out << EventTable(events);
    }
}

}  // namespace host
