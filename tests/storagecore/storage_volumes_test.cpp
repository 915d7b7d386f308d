// Matching the operating system's volumes with drives. An ESXi host lists none, so the tests write the descriptors.
#include <list>

#include "fixture.h"
#include "storagecore/requests.h"
#include "syscore/memory.h"

namespace {

// Offers one physical drive and one logical drive on it, with known identities, and a hand-made
// volume list to search for them.
class StorageVolumes : public StorageCoreTest {
protected:
    using Records = std::vector<std::pair<SC_DEVICE_PROPERTY, std::string>>;

    StorageVolumes()
    {
        sim::Controller built = sim::ModernController();
        sim::Device& drive = sim::AddDevice(built, 0, sim::Hdd());
        drive.product = "DISK600";
        drive.serial = "S123";
        drive.wwid = 0x5001020304050607;
        sim::AddLogicalDrive(built, sim::Raid::k0, {0}).id.fill(0xAB);
        Open(built);
    }

    /// Appends a volume, whose number is its position in the list.
    void AddVolume(Records records)
    {
        // The number is stored as two bytes, low byte first, and read back by NumberOf to tell
        // which volume was found.
        records.emplace_back(kDevicePropertyNumber, std::string{static_cast<char>(nodes_.size()), '\0'});
        std::string& bytes = descriptors_.emplace_back(2, '\0');
        for (const auto& [type, data] : records) {
            // Each record is a type byte, a two-byte length and the data.
            bytes += std::string{static_cast<char>(type), static_cast<char>(data.size()), '\0'} + data;
        }
        // The length in the header is known only now. A volume without further records has 2 + 3 +
        // 2 = 7 bytes. One byte is filled in, so a descriptor must stay below 256.
        bytes[0] = static_cast<char>(bytes.size());

        // The node points into the string, which must not grow from here on.
        DeviceListNode* node = &nodes_.emplace_back(DeviceListNode{reinterpret_cast<DeviceDescriptor*>(bytes.data())});
        (volumes.last ? volumes.last->next : volumes.first) = node;
        volumes.last = node;
    }

    /// Frees the copy.
    static int NumberOf(DeviceDescriptor* copy)
    {
        const syscore::OwnedDescriptor owned(copy);
        return copy ? syscore::GetProperty<std::uint16_t>(copy, kDevicePropertyNumber).value() : -1;
    }

    DeviceDescriptorList volumes{};

private:
    // Lists, because their elements stay in place when more are added; the volume list holds raw
    // pointers to both.
    std::list<std::string> descriptors_;
    std::list<DeviceListNode> nodes_;
};

// Volume 1 has the right id under another type letter, and volume 2 an id that is too long.
// Logical drive 1 does not exist and must not be matched with volume 0, which has no id either.
TEST_F(StorageVolumes, LogicalDriveIsFoundByItsIdAndNeverByALackOfOne)
{
    AddVolume({});
    AddVolume({{kDevicePropertyUniqueID, "X" + std::string(16, '\xAB')}});
    AddVolume({{kDevicePropertyUniqueID, "B" + std::string(40, '\xAB')}});
    AddVolume({{kDevicePropertyUniqueID, "B" + std::string(16, '\xAB')}});
    EXPECT_EQ(NumberOf(SA_RequestStorageVolumeDescriptorForLogicalDrive(cda, &volumes, 0)), 3);
    EXPECT_EQ(NumberOf(SA_RequestStorageVolumeDescriptorForLogicalDrive(cda, &volumes, 1)), -1);
}

// Volume 0 differs in the serial number and volume 2 lacks the model, so neither counts. Volume 1
// matches by both, volume 3 by the WWID alone.
TEST_F(StorageVolumes, PhysicalDriveIsFoundByModelAndSerialNumberOrByWwid)
{
    AddVolume({{kDevicePropertyVolumeLongText, "DISK600"}, {kDevicePropertyVolumeShortText, "S124"}});
    AddVolume({{kDevicePropertyVolumeLongText, "DISK600"}, {kDevicePropertyVolumeShortText, "S123"}});
    AddVolume({{kDevicePropertyVolumeShortText, "S123"}});
    AddVolume({{kDevicePropertyUniqueID, "S5001020304050607"}});

    std::uint16_t count = 0;
    DeviceDescriptor** found = SA_RequestStorageVolumeDescriptorForPhysicalDrive(cda, &volumes, 0, &count);
    std::vector<int> numbers;
    // The array and the copies in it are freed separately: OwnedArray takes the former, NumberOf
    // each of the latter.
    for (DeviceDescriptor* copy : syscore::OwnedArray(found, count)) numbers.push_back(NumberOf(copy));
    EXPECT_THAT(numbers, ::testing::ElementsAre(1, 3));
    EXPECT_EQ(SA_RequestStorageVolumeDescriptorForPhysicalDrive(cda, &volumes, 9, &count), nullptr);
}

}  // namespace
