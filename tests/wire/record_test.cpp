/*
 * Checks the typed fields through which raw records are read and written, and the bounds that keep
 * each access inside its field, array or reply. Sample places one field of each kind at known
 * bytes, so results can be compared with literal values. The later tests apply the same rules to
 * real records, whose maps and tables are found through offsets in the reply itself.
 */
#include "wire/record.h"

#include <gmock/gmock.h>

#include <limits>

#include "wire/device_map.h"
#include "wire/event.h"
#include "wire/logical_drive_config.h"
#include "wire/surface.h"

namespace {

using namespace wire;
using ::testing::ElementsAre;

struct Sample : Record<12> {
    static constexpr U16<1> little{};
    static constexpr BigEndian<std::uint32_t, 3, 3> big{};
    static constexpr Bit<5, 9> bit{};
    static constexpr Bits<6, 6, 4> straddling{};
    static constexpr Text<8, 4, ' '> text{};
    static constexpr Array<std::uint16_t, 0, 2> pair{};
};

// With no padding, alignment 1 and trivial copying, a record can be copied to and from raw bytes
// at any address.
static_assert(sizeof(Sample) == 12 && alignof(Sample) == 1 && std::is_trivially_copyable_v<Sample>);

TEST(Record, AFieldChangesOnlyItsOwnBits)
{
    Sample sample;
    // All bits start as ones, so a field that clears a bit outside its own range shows up.
    sample.bytes.fill(0xFF);
    sample.set(Sample::little, 0x1234);
    sample.set(Sample::big, 0xABCDEF);
    sample.set(Sample::bit, false);
    // The value is wider than the field's four bits, so only the low 6 is kept. Its bits are
    // split: 10 goes to the top of byte 6 and 01 to the bottom of byte 7. With bit 1 of byte 6
    // cleared before, the two bytes are 0xBD and 0xFD.
    sample.set(Sample::straddling, 0xF6);
    sample.set(Sample::text, "ab");

    EXPECT_THAT(sample.bytes, ElementsAre(0xFF, 0x34, 0x12, 0xAB, 0xCD, 0xEF, 0xBD, 0xFD, 'a', 'b', ' ', ' '));
    EXPECT_EQ(sample.get(Sample::big), 0xABCDEFU);
    EXPECT_EQ(sample.get(Sample::straddling), 6);
    EXPECT_FALSE(sample.get(AnyBit(Sample::bit)));
}

TEST(Record, TextEndsAtItsTerminatorOrWithTheField)
{
    _ControllerEvent event;
    event.bytes.fill('x');
    EXPECT_EQ(event.get(_ControllerEvent::message), std::string(438, 'x'));
    // The message starts at byte 74, so a zero at 76 leaves two characters.
    event.bytes[76] = 0;
    EXPECT_EQ(event.get(_ControllerEvent::message), "xx");
}

TEST(Record, AnIndexPastAnArrayDoesNotReachItsNeighbours)
{
    Sample sample;
    sample.bytes = {1, 0, 2, 0, 3, 0};
    // Index 2 would be bytes 4 and 5, just past the two elements, so the write is dropped and a
    // read there gives 0.
    sample.set(Sample::pair, 2, 9);
    EXPECT_EQ(sample.get(Sample::pair, 1), 2);
    EXPECT_EQ(sample.get(Sample::pair, 2), 0);
    EXPECT_EQ(sample.bytes[4], 3);
}

TEST(View, NothingOutsideIsReadOrWritten)
{
    std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    const MutableView view(bytes.data(), 2);

    // The field covers bytes 1 and 2, but the view ends after byte 1. A field that is only partly
    // inside is left alone as a whole.
    view.set(Sample::little, 0);
    view.set_bit(16, false);
    EXPECT_THAT(bytes, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(view.get(Sample::little), 0);
    EXPECT_FALSE(view.test_bit(16));
    // An oversized length is cut to what is left, a start past the end gives an empty view, and a
    // record larger than the view is filled up with zeros.
    EXPECT_EQ(view.sub(1, std::numeric_limits<std::size_t>::max() - 1).size(), 1U);
    EXPECT_TRUE(view.sub(3, 1).empty());
    EXPECT_THAT(view.as<Record<3>>().bytes, ElementsAre(1, 2, 0));
}

TEST(DeviceMaps, APointerOfZeroMeansTheShortMap)
{
    using Config = LOGICAL_DRIVE_CONFIG;
    Config config;
    config.bytes[98] = 0x02;
    config.bytes[114] = 0x04;
    EXPECT_EQ(Config::data_drives.Read(config.view()), DeviceMap(0x02));
    EXPECT_EQ(Config::spare_drives.Read(config.view()), DeviceMap(0x04));
}

TEST(DeviceMaps, AMapEndsWithTheControllersDevicesAndWithTheReply)
{
    using Config = LOGICAL_DRIVE_CONFIG;
    Config config;
    config.bytes[250] = 0x8A;  // 650: two bytes are left
    config.bytes[251] = 0x02;

    // The map needs three bytes and only two fit, so device 16 is lost. The limit of 8 devices
    // below then keeps just the first byte.
    Config::data_drives.Write(config.view(), DeviceMap(0x1'0201));
    EXPECT_EQ(config.bytes[650], 0x01);
    EXPECT_EQ(config.bytes[651], 0x02);
    EXPECT_EQ(Config::data_drives.Read(config.view()), DeviceMap(0x0201));
    EXPECT_EQ(Config::data_drives.Read(config.view(), 8), DeviceMap(0x01));
}

TEST(SurfaceTables, AnEntryExistsOnlyWhollyInsideTheReply)
{
    SURFACE_STATUS surface;
    // An offset of zero means that there is no table, so not even entry 0 exists.
    EXPECT_EQ(SURFACE_STATUS::status_words.Read(surface.view(), 0), std::nullopt);

    surface.bytes[1394] = 0xF5;  // 6901: room for one and a half entries
    surface.bytes[1395] = 0x1A;
    // This is the high byte of entry 0, which therefore reads 0x200. Entry 1 would begin at 6903
    // with only one byte inside the record.
    surface.bytes[6902] = 0x02;
    EXPECT_EQ(SURFACE_STATUS::status_words.Read(surface.view(), 0), 0x200);
    EXPECT_EQ(SURFACE_STATUS::status_words.Read(surface.view(), 1), std::nullopt);
}

}  // namespace
