// Feeds the readers of files. The first byte of an input chooses the reader, and the rest is the file.

#include <algorithm>

#include "pi/configuration.h"
#include "support/temporary_folder.h"
#include "sysservices/bytes.h"
#include "target.h"
#include "vek/catalog.h"
#include "vekx/partitions.h"
#include "vekx/system.h"

namespace fuzz {
namespace {

using namespace std::string_literals;

// One folder serves all runs. Each reader has file names of its own in it, so none reads what
// another wrote.
const TemporaryFolder folder;

// Partition tables

constexpr std::size_t kSector = 512;
constexpr std::size_t kMostPartitions = 128;

void PutMbrEntry(std::string& disk, std::size_t sector, std::size_t slot, std::uint8_t type, std::uint32_t first)
{
    constexpr std::size_t kEntries = 446, kEntrySize = 16, kType = 4, kFirstSector = 8, kSignature = 510;
    // Slot 1 of sector 1 starts at 512 + 446 + 16 = 974, so its type is at 978 and its first
    // sector at 982.
    const std::size_t entry = sector * kSector + kEntries + slot * kEntrySize;
    Put(disk, entry + kType, 1, type);
    Put(disk, entry + kFirstSector, 4, first);
    Put(disk, sector * kSector + kSignature, 2, 0xAA55);
}

/// One primary partition, and a chain of two logical ones.
std::string MbrDisk()
{
    constexpr std::uint8_t kExtended = 0x05, kSwap = 0x82, kData = 0x83;
    std::string disk;
    PutMbrEntry(disk, 0, 0, kData, 100);
    PutMbrEntry(disk, 0, 1, kExtended, 1);
    PutMbrEntry(disk, 1, 0, kSwap, 200);
    // A link counts from the start of the extended partition, here sector 1, so the next table is
    // in sector 1 + 1 = 2. That one gets no link, which ends the chain.
    PutMbrEntry(disk, 1, 1, kExtended, 1);
    PutMbrEntry(disk, 2, 0, kData, 300);
    return disk;
}

// Three sectors: the protective MBR, the header and the entries, which fill the last one exactly
// with 4 * 128 = 512 bytes. Only the first entry has a type, so the others count as unused.
std::string GptDisk()
{
    constexpr std::uint8_t kProtective = 0xEE;
    constexpr std::size_t kEntryCount = kSector + 80, kEntrySize = kSector + 84, kFirstType = 2 * kSector;
    std::string disk(3 * kSector, '\0');
    PutMbrEntry(disk, 0, 0, kProtective, 1);
    Put(disk, kEntryCount, 4, 4);
    Put(disk, kEntrySize, 4, 128);
    Put(disk, kFirstType, 1, 1);
    return disk;
}

void ReadPartitions(std::string_view file)
{
    VEKX::CSystemPartitionTable table(folder.Write("disk", file));
    table.m_MountTables.clear();
    std::vector<VEKX::CSystemPartition> partitions;
    table.GetPartitions(partitions);
    // A damaged chain can lead back to an earlier table, so reading has to stop by itself: 128
    // partitions pass, 129 do not.
    Require(partitions.size() <= kMostPartitions, "the number of partitions is limited");
}

// Kernel modules

/// A 64-bit object file with three sections: the reserved one, the names and the module's information.
std::string Module()
{
    constexpr std::size_t kTableOffset = 40, kSectionCount = 60, kNamesIndex = 62, kTable = 64;
    constexpr std::size_t kHeaderSize = 64, kName = 0, kOffset = 24, kSize = 32;
    // The suffix s keeps the embedded NULs; as a plain literal, the names would end before their
    // first character.
    const std::string sections[] = {"", "\0.modinfo\0"s, "license=none\0version=1.2.3-4\0"s};

    std::string file = "\177ELF\2";
    file.resize(kTable + std::size(sections) * kHeaderSize);
    Put(file, kTableOffset, 8, kTable);
    Put(file, kSectionCount, 2, std::size(sections));
    Put(file, kNamesIndex, 2, 1);
    for (std::size_t i = 0; i < std::size(sections); ++i) {
        const std::size_t header = kTable + i * kHeaderSize;
        // Offset 1 in the names is ".modinfo"; the other two sections point at the empty name at
        // offset 0.
        Put(file, header + kName, 4, i + 1 == std::size(sections) ? 1 : 0);
        // Taken before the append, when the size is where the section will land: 256, 256 and 266,
        // as the names take 10 bytes.
        Put(file, header + kOffset, 8, file.size());
        Put(file, header + kSize, 8, sections[i].size());
        file += sections[i];
    }
    return file;
}

void ReadModule(std::string_view file)
{
    std::string version;
    VEKX::CSystem::GetModuleVersion(folder.Write("module.ko", file), version);
    // This also holds when no version was found, since find places an empty string at 0.
    Require(file.find(version) != std::string_view::npos, "the version comes from the file");
    Require(VEKX::CSystem::VersionCompare(version, version, 0) == 0, "a version equals itself");
}

void ReadModuleList(std::string_view file)
{
    // Written once, by the first run; after that only the list changes from run to run.
    static const auto listed = folder.Write("raid-driver.ko", Module());
    folder.Write("modules.dep", file);
    std::string version;
    // The name has an underscore where the file has a hyphen; Linux treats the two alike in module
    // names.
    VEKX::CSystem::GetModuleVersionIn(folder.Path() / "", "raid_driver", version);
}

// XML

constexpr const char* kLanguage =
    R"(<?xml version="1.0"?><LOCALE><OBJ_ARRAY Text="a\n&amp;lt;b"/><PSEUDO_OBJ_X/><OBJ_FAN Text=""/></LOCALE>)";

constexpr const char* kArray =
    R"(<ArrayConfiguration Size="9" Units="1"><Containers><Container><Drive ObjectID="1" StartAddress="2")"
    R"( UsedSize="3" IsConfigurable="0" LogicalDrive="4" LogicalOwner="5"/></Container></Containers>)"
    R"(<LogicalDrives><LogicalDrive ObjectID="6"/></LogicalDrives></ArrayConfiguration>)";

// The size is 2^64 - 1, the most that an unsigned 64-bit number holds.
constexpr const char* kLogicalDrive =
    R"(<LogicalDriveConfiguration Size="18446744073709551615" SpanCount="1" SpanSize="2"><Containers><Container>)"
    R"(<Drive ObjectID="1"/></Container></Containers><GlobalHotSpares><Drive ObjectID="2"/></GlobalHotSpares>)"
    R"(<DedicatedHotSpares><Drive ObjectID="3"/></DedicatedHotSpares><AssociatedLogicalDrives>)"
    R"(<LogicalDrive ObjectID="4"/></AssociatedLogicalDrives></LogicalDriveConfiguration>)";

void ReadLanguage(std::string_view file)
{
    CXMLLanguage language{.m_Code = 'd' << 8 | 'e', .m_File = folder.Write("language.xml", file)};
    language.Load();
    Require(language.m_Labels.size() == kNLSDefaultCount, "a language has a text for every label");
}

/// By the way of a property, as the document reaches a host.
void ReadConfiguration(std::string_view file)
{
    VEK::XML::xml_document document;
    // A parse error does not end the run: whatever pugixml has built by then goes on to the
    // classes below.
    document.load_buffer(file.data(), file.size());
    PI::CProperty property;
    property.SetValue(document);
    property.GetValue(document);

    // Both classes get the same document, so each also meets the one that is meant for the other.
    const PI::CLogicalDrive drive(document);
    const PI::CArray array(document);
    Require(std::ranges::count(array.m_LogicalDrives, 0U) == 0, "an array lists no logical drive 0");
}

struct Reader {
    void (*read)(std::string_view file);
    std::vector<std::string> samples;
};

const Reader kReaders[] = {
    {ReadPartitions, {MbrDisk(), GptDisk()}},
    {ReadModule, {Module()}},
    {ReadModuleList, {"# modules\n/lib/other.ko:\nraid-driver.ko: other.ko\n"}},
    {ReadLanguage, {kLanguage}},
    {ReadConfiguration, {kArray, kLogicalDrive}},
};

}  // namespace

void Run(std::string_view input)
{
    // TakeByte shortens the input, so it has to run before the reader gets the rest. A first byte
    // of 7 chooses 7 % 5 = 2, ReadModuleList.
    const Reader& reader = kReaders[TakeByte(input) % std::size(kReaders)];
    reader.read(input);
}

std::vector<std::string> Seeds()
{
    std::vector<std::string> seeds;
    for (const Reader& reader : kReaders) {
        // The leading byte is the reader's index, which the modulo in Run leaves as it is, so a
        // sample returns to its own reader: the one for ReadLanguage starts with 3.
        for (const std::string& sample : reader.samples)
            seeds.push_back(static_cast<char>(&reader - kReaders) + sample);
    }
    return seeds;
}

}  // namespace fuzz
