/*
 * Checks the records that describe arrays and logical drives, first their comparison and then
 * their construction from XML. The comparison tests show which fields make up a record's identity.
 * The XML tests pass text through Parsed and look at the resulting fields, including what missing,
 * unreadable or misplaced input leaves in them.
 */
#include "pi/configuration.h"

#include <gmock/gmock.h>

namespace PI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class Record>
Record Parsed(const std::string& text)
{
    VEK::XML::xml_document document;
    // The result of loading is ignored on purpose of the malformed cases: the record is built from
    // whatever the parser kept.
    document.load_string(text.c_str());
    return Record(document);
}

CDrive Segment(std::uint64_t drive, std::uint64_t start)
{
    CDrive segment;
    segment.m_ObjectID = drive;
    segment.m_StartAddress = start;
    return segment;
}

// Comparing segments looks at drive and start alone, so the tests that care about the other fields
// compare this list instead.
auto Fields(const CDrive& d)
{
    return std::vector<std::uint64_t>{d.m_ObjectID,       d.m_StartAddress, d.m_UsedSize,
                                      d.m_IsConfigurable, d.m_LogicalDrive, d.m_LogicalOwner};
}

TEST(Configuration, SegmentsAreIdentifiedByDriveThenStart)
{
    EXPECT_LT(Segment(1, 9), Segment(UINT64_MAX, 0));
    EXPECT_LT(Segment(1, 0), Segment(1, 9));
    EXPECT_NE(Segment(1, 0), Segment(1, 9));

    CDrive larger = Segment(1, 9);
    larger.m_UsedSize = 100;
    EXPECT_EQ(larger, Segment(1, 9));
    // The used size must not enter the order either; otherwise two equal segments would also be
    // ordered.
    EXPECT_FALSE(Segment(1, 9) < larger);
}

TEST(Configuration, LogicalDriveKeepsItsArrayWhenAListShifts)
{
    std::vector<CLogicalDrive> drives(2);
    drives[0].m_ArrayNumber = 0;
    drives[1].m_ArrayNumber = 1;
    // Erasing moves the second drive into the first place by assignment, so this fails if
    // assignment leaves the array number behind.
    drives.erase(drives.begin());
    EXPECT_EQ(drives[0].m_ArrayNumber, 1);
}

TEST(Configuration, LogicalDrivesCompareWithoutArraySparesAndAssociates)
{
    CLogicalDrive drive;
    drive.m_ArrayNumber = 3;
    drive.m_GlobalHotSpares = drive.m_DedicatedHotSpares = drive.m_AssociatedLogicalDrives = {1};
    EXPECT_EQ(drive, CLogicalDrive());
    drive.m_Containers.emplace_back();
    EXPECT_NE(drive, CLogicalDrive());
}

TEST(ConfigurationXml, ReadsALogicalDrive)
{
    // The Containers element outside the configuration must be ignored. Units is 2^32 + 21006 and
    // is cut to its lower 32 bits, 21006. `Anything` counts as a drive despite its name, and its
    // `false` is no number, so IsConfigurable is 1 as if it were absent. A spare without an
    // ObjectID is kept as 0.
    const auto drive = Parsed<CLogicalDrive>(R"(
        <Containers><Container/></Containers>
        <LogicalDriveConfiguration Size="1000" Units="4294988302" SpanCount="2" SpanSize="3">
          <Containers><Container>
            <Drive ObjectID="88664617663856641" StartAddress="2" UsedSize="3" IsConfigurable="0"
                   LogicalDrive="5" LogicalOwner="6"/>
            <Anything IsConfigurable="false"/>
          </Container></Containers>
          <Containers><Container/></Containers>
          <GlobalHotSpares><Drive ObjectID="7"/><Drive/></GlobalHotSpares>
          <DedicatedHotSpares><Drive ObjectID="8"/></DedicatedHotSpares>
          <AssociatedLogicalDrives><LogicalDrive ObjectID="9"/></AssociatedLogicalDrives>
        </LogicalDriveConfiguration>)");

    EXPECT_EQ(std::tuple(drive.m_Size, drive.m_Units, drive.m_SpanCount, drive.m_SpanSize),
              std::tuple(1000UL, 21006U, 2UL, 3UL));
    ASSERT_EQ(drive.m_Containers.size(), 2U);
    ASSERT_EQ(drive.m_Containers[0].m_Drives.size(), 2U);
    EXPECT_THAT(Fields(drive.m_Containers[0].m_Drives[0]), ElementsAre(0x013B000000000001, 2, 3, 0, 5, 6));
    EXPECT_THAT(Fields(drive.m_Containers[0].m_Drives[1]), ElementsAre(0, 0, 0, 1, 0, 0));
    EXPECT_THAT(drive.m_Containers[1].m_Drives, IsEmpty());
    EXPECT_THAT(drive.m_GlobalHotSpares, ElementsAre(7, 0));
    EXPECT_THAT(drive.m_DedicatedHotSpares, ElementsAre(8));
    EXPECT_THAT(drive.m_AssociatedLogicalDrives, ElementsAre(9));
}

TEST(ConfigurationXml, ReadsAnArrayWithoutItsUnidentifiedLogicalDrives)
{
    const auto array = Parsed<CArray>(R"(
        <ArrayConfiguration Size="1000" Units="21005">
          <Containers><Container><Drive ObjectID="1" StartAddress="2"/></Container></Containers>
          <LogicalDrives>
            <LogicalDrive ObjectID="7"/><LogicalDrive/><LogicalDrive ObjectID="0"/><LogicalDrive ObjectID="4"/>
          </LogicalDrives>
        </ArrayConfiguration>)");

    EXPECT_EQ(std::tuple(array.m_Size, array.m_Units), std::tuple(1000UL, 21005U));
    ASSERT_EQ(array.m_Containers.size(), 1U);
    EXPECT_THAT(array.m_Containers[0].m_Drives, ElementsAre(Segment(1, 2)));
    // Unlike the spares of a logical drive, entries with a missing or zero ID are dropped here;
    // the others keep their order.
    EXPECT_THAT(array.m_LogicalDrives, ElementsAre(7, 4));
}

TEST(ConfigurationXml, NumberCountsOnlyWhenAllOfItReads)
{
    // Blanks may lead but not follow, and hexadecimal is not read. -1 wraps to the largest value,
    // while 18446744073709551616 is 2^64, one too large, and gives 0.
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"  12", 12}, {"12 ", 0}, {"12k", 0}, {"0x12", 0}, {"", 0}, {"-1", UINT64_MAX}, {"18446744073709551616", 0},
    };
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(Parsed<CArray>("<ArrayConfiguration Size='" + text + "'/>").m_Size, size) << text;
    }
}

TEST(ConfigurationXml, MalformedDocumentGivesZeros)
{
    CLogicalDrive no_drive;
    CArray no_array;
    // Without a readable configuration the units are 0 too, so the expected records are set to
    // that explicitly.
    no_drive.m_Units = no_array.m_Units = 0;
    // The third text is well formed but has another root element. The last two break off within
    // the very element that one of the records looks for.
    for (const char* text :
         {"", "<<", "<Other Size='1'/>", "<ArrayConfiguration Size=", "<LogicalDriveConfiguration"}) {
        EXPECT_EQ(Parsed<CLogicalDrive>(text), no_drive) << text;
        EXPECT_EQ(Parsed<CArray>(text), no_array) << text;
    }
}

}  // namespace
}  // namespace PI
