/*
 * Tests how controllers are found and described: the signature tables exported for the drivers,
 * the independence of the two drivers, the exact bytes of a descriptor and the rules for its
 * properties. DiscoveredNodes walks from the list through the iterator to the node property, so
 * its result depends on all three. The Discovery tests use the machine of their fixture or install
 * another, while the Descriptor tests work on the adapter that SysCoreTest has already discovered.
 */
#include "fixture.h"
#include "support/failing_allocation.h"
#include "unconfirmed_values.h"

// The exported tables, as the management library sees them.
extern "C" const std::uint8_t hpsaMgmtApiSig[80], pqiMgmtApiSig[80], hpsaMgmtCallbackInfo[320],
    pqiMgmtCallbackInfo[320];

namespace {

using namespace std::string_literals;
using syscore::OwnedDescriptorList;
using testing::ElementsAre;
using testing::IsEmpty;
using enum SC_PROPERTY_RESULT;

using Discovery = support::SimulatedMachineTest;
using Descriptor = SysCoreTest;

std::vector<std::string> DiscoveredNodes()
{
    std::vector<std::string> nodes;
    const OwnedDescriptorList list(SC_CreateControllerDescriptorList());
    // Declared after the list it walks, so it is destroyed first.
    const syscore::Owned<DeviceListIterator> at(SC_CreateDeviceListIterator(list.get()));
    for (; !SC_IsDeviceListIteratorEnd(at.get()); SC_MoveDeviceListIteratorNext(at.get())) {
        char node[256];
        SC_GetDeviceSystemProperty(SC_GetDeviceListItemAt(at.get()), kDevicePropertyNode, node, sizeof node);
        // The node record holds no terminator, so this relies on the call above to leave a zero
        // after the text in the larger buffer.
        nodes.emplace_back(node);
    }
    return nodes;
}

std::string Text(const std::uint8_t* bytes, std::size_t size) { return {bytes, bytes + size}; }

// The text may have at most 32 characters; a longer one would make the subtraction wrap and append
// throw.
std::string PaddedTo32(std::string text) { return text.append(32 - text.size(), '\0'); }

TEST(Signatures, HaveTheLayoutThatTheDriversRegister)
{
    const struct {
        std::span<const std::uint8_t> signature, table;
        const char* name;
    } apis[] = {{hpsaMgmtApiSig, hpsaMgmtCallbackInfo, "nhpsa.api"},
                {pqiMgmtApiSig, pqiMgmtCallbackInfo, "smartpqi.api"}};
    // Each row as sixteen little-endian words.
    const std::uint32_t rows[5][16] = {
        {1, 0, 0, 0, 0x0201, 1776, 4, 0, 0, 1, 1, 0, 0, 0, 0x10, 0},
        {1, 0, 0, 0, 0x0301, 4, 12, 4, 0, 0, 1, 1, 0, 0, 0x11, 0},
        {1, 0, 0, 0, 0x0301, 4, 86, 4, 0, 0, 2, 1, 0, 0, 0x12, 0},
        {1, 0, 0, 0, 0x0401, 4, 4, 4, 4, 0, 2, 2, 1, 0, 0x14, 0},
        {1, 0, 0, 0, 0x0201, 4, 4, 0, 0, 0, 1, 0, 0, 0, 0x13, 0},
    };
    for (const auto& api : apis) {
        // The 80 bytes are a word, two zero-padded names, another word and a pointer to the
        // callback table: 4 + 32 + 32 + 4 + 8.
        EXPECT_EQ(Hex(api.signature, 0, 4), "00 00 00 01");
        EXPECT_EQ(Text(&api.signature[4], 32), PaddedTo32(api.name));
        EXPECT_EQ(Text(&api.signature[36], 32), PaddedTo32(unconfirmed::kDriverVendor));
        EXPECT_EQ(Hex(api.signature, 68, 4), "05 00 00 00");
        const void* table = nullptr;
        // Copied out bytewise, because a byte array need not be aligned for a pointer.
        std::memcpy(&table, &api.signature[72], sizeof table);
        EXPECT_EQ(table, api.table.data());
        // Five rows of sixteen 4-byte words make the 320 bytes of the table. The comparison uses
        // the words as they lie in memory, so it expects a little-endian host.
        EXPECT_EQ(Hex(api.table), Hex({reinterpret_cast<const std::uint8_t*>(rows), sizeof rows}));
    }
}

TEST_F(Discovery, ListsNhpsaControllersBeforeSmartPqiOnes)
{
    // The smartpqi controller is installed first but listed last: the order comes from the
    // drivers, not from the machine.
    Install({{sim::ModernController(0), sim::LegacyController(0), sim::LegacyController(1)}});
    EXPECT_THAT(DiscoveredNodes(), ElementsAre("drvr:05_ctrl:00", "drvr:05_ctrl:01", "drvr:06_ctrl:00"));

    Install(sim::Machine{});
    EXPECT_THAT(DiscoveredNodes(), IsEmpty());
}

TEST_F(Discovery, ADriverThatFailsDoesNotHideTheOther)
{
    // The single failure hits nhpsa, which is asked first. It is then used up, so nhpsa is back
    // when the discovery of the other driver fails below.
    sim::FailInit({.times = 1});
    EXPECT_THAT(DiscoveredNodes(), ElementsAre("drvr:06_ctrl:00"));

    sim::FailDiscovery(sim::Driver::kSmartPqi);
    EXPECT_THAT(DiscoveredNodes(), ElementsAre("drvr:05_ctrl:00"));
}

TEST_F(Discovery, DescribesAControllerByteForByte)
{
    sim::Controller built = sim::ModernController(7);
    // The numbers all differ, so swapped fields would show. The descriptor holds them as 05 1C 3B
    // 02, with only the low byte of the segment.
    built.pci = {.segment = 0x0102, .bus = 0x3B, .device = 0x1C, .function = 5};
    Install(built);
    support::DebugLog log(kLogInfo);

    const OwnedDescriptorList list(SC_CreateControllerDescriptorList());

    ASSERT_FALSE(list.empty());
    const DeviceDescriptor* descriptor = *list.begin();
    // The descriptor starts with its total length, low byte first: 0x58 is 88. Each record after
    // it is a type byte, a two-byte length and the data, so the node record takes 3 + 15 bytes.
    // The s suffix keeps the zeros inside the literal, where a plain C string would end at the
    // first.
    EXPECT_EQ(Text(reinterpret_cast<const std::uint8_t*>(descriptor), SC_GetDeviceDescriptorSize(descriptor)),
              "\x58\0"
              "\0\x09\0"
              "dummypath"
              "\1\x0F\0"
              "drvr:06_ctrl:07"
              "\2\2\0\6\0"
              "\3\x10\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0"
              "\5\2\0\1\0"
              "\6\2\0\xFF\xFF"
              "\x41\x08\0\5\x1C\x3B\2\0\0\0\0"
              "\x10\x08\0"
              "smartpqi"s);
    EXPECT_THAT(log.Take(), ElementsAre("DeviceDescriptor length = 88\n"));
}

// The leak checker is part of this test.
TEST_F(Discovery, LeavesOutWhatItHasNoMemoryFor)
{
    // The list, then a descriptor and a node for each of the two controllers, then the iterator.
    const std::size_t found[] = {0, 1, 1, 1, 1, 0, 2};
    // Discovery makes six allocations, so the seventh round meets no failure and finds both
    // controllers. Losing either the descriptor or the node costs only that controller, while
    // losing the list or the iterator leaves nothing to walk.
    for (long n = 1; n <= std::ssize(found); ++n) {
        const support::FailingAllocation failure(n);
        EXPECT_EQ(DiscoveredNodes().size(), found[n - 1]) << "allocation " << n;
    }
}

TEST_F(Descriptor, APropertyIsCopiedWholeOrNotAtAll)
{
    // One byte less than the 15 of the node property. Both failures must clear the buffer, so that
    // a caller does not read stale or partial text.
    std::array<char, 14> buffer;
    for (const auto& [type, result] :
         {std::pair{kDevicePropertySlotKind, kAbsent}, {kDevicePropertyNode, kWrongSize}}) {
        buffer.fill('x');
        EXPECT_EQ(SC_GetDeviceSystemProperty(adapter.get(), type, buffer.data(), buffer.size()), result);
        EXPECT_THAT(buffer, testing::Each(0));
    }
    EXPECT_EQ(SC_GetDeviceSystemPropertySize(adapter.get(), kDevicePropertyNode), 15);
    EXPECT_EQ(SC_GetDeviceSystemPropertySize(adapter.get(), kDevicePropertySlotKind), 0);
}

TEST_F(Descriptor, APropertyIsChangedOnlyToOneOfItsLength)
{
    EXPECT_EQ(SC_ChangeDeviceSystemProperty(adapter.get(), kDevicePropertySlotKind, "\5\0\0", 4), kAbsent);
    // One byte cannot replace the two-byte protocol, and the old value must survive the attempt.
    EXPECT_EQ(SC_ChangeDeviceSystemProperty(adapter.get(), kDevicePropertyProtocol, "\5", 1), kWrongSize);
    EXPECT_EQ(_SC_GetDeviceProtocol(adapter.get()), SC_PROTOCOL::kSmartPqi);
    // The literal is 5 followed by its terminator, which makes the two-byte value 5 with the low
    // byte first.
    EXPECT_EQ(SC_ChangeDeviceSystemProperty(adapter.get(), kDevicePropertyProtocol, "\5", 2), kSuccess);
    EXPECT_EQ(_SC_GetDeviceProtocol(adapter.get()), SC_PROTOCOL::kNhpsa);
}

TEST_F(Descriptor, ARecordThatOverrunsTheDescriptorIsAbsent)
{
    // The descriptor is 6 bytes long, but the record claims 2 bytes of data after its 3-byte head:
    // 2 + 3 + 2 is 7.
    sim::Bytes bytes{6, 0, kDevicePropertyProtocol, 2, 0, 5};
    EXPECT_EQ(_SC_GetDeviceProtocol(AsDescriptor(bytes)), SC_PROTOCOL::kNone);
}

// The leak checker is part of this test.
TEST(StorageExtents, AreDestroyedWithTheirBuffers)
{
    // The destroy call gets no count, so it depends on the second element, which is not set here,
    // to mark the end. Both release calls hand ownership to it.
    auto** extents = syscore::OwnedArray<SC_STORAGE_EXTENT*>(2).release();
    extents[0] = syscore::Allocate<SC_STORAGE_EXTENT>().release();
    extents[0]->buffer = _SA_malloc(16);
    SC_DestroyStorageExtentArray(&extents);
    EXPECT_EQ(extents, nullptr);
}

}  // namespace
