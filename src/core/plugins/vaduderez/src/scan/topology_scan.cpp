#include "scan/topology_scan.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <unordered_map>

#include "events/status_change.h"
#include "export/configuration_xml.h"
#include "export/database_hooks.h"
#include "model/value_maps.h"
#include "pi/plugin_helper.h"
#include "scan/conversion.h"
#include "scan/naming.h"
#include "scan/reading.h"
#include "services/adapter/new_logical_drive.h"
#include "services/array/identity.h"
#include "storagecore/array.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_operations.h"
#include "storagecore/port.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using Adapter = CVizirAzidodaZeviAdapter;
using Array = CVizirAzidodaZeviArray;
using LogicalDrive = CVizirAzidodaZeviLogicalDrive;
using PhysicalDrive = CVizirAzidodaZeviPhysicalDrive;
using Port = CVizirAzidodaZeviPort;

/// The drives of an array with less room than this have nothing left to configure.
constexpr std::uint64_t kSmallestUsableSpace = 16 << 20;

bool IsAnyOf(_PROPERTY_VALUE status, std::initializer_list<_PROPERTY_VALUE> statuses)
{
    return std::ranges::count(statuses, status) != 0;
}

// The storage core's number of an object: with its adapter and its kind, what makes it the same in the next scan.
std::int32_t NumberOf(const Device& device) { return device.m_Number; }
std::int32_t NumberOf(const Port& port) { return static_cast<std::int32_t>(port.m_ConnectorIndex); }
void SetNumber(Device& device, std::uint16_t number) { device.m_Number = number; }
void SetNumber(Port& port, std::uint16_t number) { port.m_ConnectorIndex = number; }

void Link(CObject& parent, CObject& child)
{
    parent.m_ChildIDs.push_back(child.m_ID);
    child.m_ParentIDs.push_back(parent.m_ID);
}

_PROPERTY_VALUE Configurability(const PhysicalDrive& drive, const Array* array)
{
    const bool fit =
        drive.m_Usage != SA_PHYSICAL_DRIVE_USAGE::kNotConfigurable &&
        IsAnyOf(drive.m_Status, {VAL_OPERATIONAL, VAL_AVAILABLE, VAL_OPERATIONAL_SMART, VAL_AVAILABLE_SMART});
    const bool full = array && array->m_Sizes.free_bytes < kSmallestUsableSpace;
    return fit && !full ? VAL_CAN_BE_CONFIGURED : VAL_CANNOT_BE_CONFIGURED;
}

/// The adapter's own status, or the worst of the objects below it if that is worse.
_PROPERTY_VALUE RollUpStatus(const Adapter& adapter, const Topology& found)
{
    bool failed = adapter.m_Status == VAL_FAILED;  // A warning below must not hide the controller's own failure.
    bool warning = false;
    for (const auto& drive : found.m_PhysicalDrives) {
        failed |= IsAnyOf(drive.m_Status, {VAL_OFFLINE, VAL_OFFLINE_SMART, VAL_FAILED, VAL_FAILED_SMART});
        warning |= drive.m_PredictiveFailure;
    }
    for (const auto& drive : found.m_LogicalDrives) {
        failed |= drive.m_Status == VAL_FAILED;
        warning |= drive.m_Status != VAL_OPERATIONAL;
    }
    for (const auto& array : found.m_Arrays) {
        failed |= array.m_Status == VAL_FAILED;
        warning |= array.m_Status == VAL_DEGRADED;
    }
    for (const auto& enclosure : found.m_Enclosures) {
        failed |= enclosure.m_Status == VAL_FAILED;
        warning |= enclosure.m_Status == VAL_WARNING;
    }
    if (failed) return VAL_FAILED;
    return warning ? VAL_WARNING : adapter.m_Status;
}

/// The scan of one controller. Its steps run in the order in which they stand here: each uses what the earlier found.
class Scanner {
public:
    Scanner(PluginState& state, PCDA cda, Topology& found, ScanKind kind)
        : m_State(state), m_CDA(cda), m_Found(found), m_Kind(kind), m_Adapter(found.m_Adapters.emplace_back())
    {
    }

    _ERROR_CODE Run()
    {
        const _ERROR_CODE result = ScanAdapter();
        ScanBattery();
        ScanPorts();
        ScanArrays();
        ScanEnclosures();
        ScanPhysicalDrives();
        ScanLogicalDrives();
        MeasureUsedSizes();
        DescribeConfiguration();
        m_Adapter.m_Status = RollUpStatus(m_Adapter, m_Found);
        return result;
    }

private:
    _ERROR_CODE ScanAdapter()
    {
        m_Adapter.m_ObjectType = OBJ_SAS_ADAPTER;
        m_Adapter.m_CDA = m_CDA;
        const _ERROR_CODE result = m_Adapter.Scan();
        m_Adapter.m_Location = AdapterLocation(m_Adapter);
        m_Adapter.m_AdapterNumber = m_Adapter.m_AdapterIndex = AdapterNumberOf(m_Adapter, m_State);
        // By its data area: the model's adapter with it is the one that holds the number just taken.
        Identify(m_Adapter, m_State.FindAdapter(m_CDA));
        NameAdapter(m_Adapter);
        return result;
    }

    void ScanBattery()
    {
        TraceCall("Scan: Check BBU for adapter %s %d") << m_Adapter.m_Name << m_Adapter.m_AdapterNumber;
        const std::uint32_t counts = SA_GetControllerBackupPowerSourceCounts(m_CDA);
        const unsigned installed = backup_power_counts::Installed(counts);
        if (!backup_power_counts::AreValid(counts) || installed == 0) return;

        TraceCall("Scan: Scan BBU for adapter %s, bbu count = %d") << m_Adapter.m_Name << installed;
        AddEach({0}, OBJ_BATTERY, &Topology::m_BBUs, [&](auto& battery, const auto*) {
            battery.Scan();
            Link(m_Adapter, battery);
        });
    }

    void ScanPorts()
    {
        // Read once: it comes from the controller's cached parameters, which stay as they are for the whole scan.
        std::vector<std::uint16_t> indexes(SA_GetControllerTotalConnectorCount(m_CDA));
        std::iota(indexes.begin(), indexes.end(), 0);
        AddEach(indexes, OBJ_SAS_PORT, &Topology::m_Ports, [&](Port& port, const auto*) {
            port.Scan();
            port.m_Location = Format("%s&Port=%d", m_Adapter.m_Location, port.m_PortNumber);
            Link(m_Adapter, port);
        });
    }

    /// An array is known by its logical drives, not by its number: that is only its place, and moves.
    void ScanArrays()
    {
        const auto numbers = Enumerate(SA_EnumerateAllArrays, m_CDA);
        m_Found.m_Arrays.reserve(numbers.size());
        for (const std::uint16_t number : numbers) {
            Array& array = Add(&Topology::m_Arrays, OBJ_ARRAY, number);
            array.Scan();
            Identify(array, Predecessor(array));
            array.m_Location = Format("%s&Array=%d", m_Adapter.m_Location, array.m_Number);
            array.m_Name =
                Format("Array_%s (%d:%d)", ArrayLetters(array.Number()), array.m_Number, array.m_AdapterNumber);
            Link(m_Adapter, array);
        }
    }

    /// The model's array of this adapter that shares a logical drive with `array`, unless an earlier one took it.
    const Array* Predecessor(const Array& array) const
    {
        const auto taken = [&](const Array& old) {
            return std::ranges::any_of(m_Found.m_Arrays, [&](const Array& each) { return each.m_ID == old.m_ID; });
        };
        return FindIf(m_State.m_Arrays, [&](const Array& old) {
            return old.m_AdapterNumber == m_Adapter.m_AdapterNumber &&
                   IsSameArray(old.m_LogicalDriveNumbers, array.m_LogicalDriveNumbers) && !taken(old);
        });
    }

    void ScanEnclosures()
    {
        const auto expanders = Enumerate(SA_EnumerateControllerExpanders, m_CDA);
        AddEach(expanders, OBJ_ENCLOSURE, &Topology::m_Enclosures, [&](auto& enclosure, const auto*) {
            enclosure.Scan();
            enclosure.m_Location =
                Format("%s&Port=%s&Enclosure=%d", m_Adapter.m_Location, enclosure.m_PortNumber, enclosure.m_Number);
            if (Port* port = Find(m_Found.m_Ports, enclosure.m_PortNumber)) Link(*port, enclosure);
        });
    }

    void ScanPhysicalDrives()
    {
        const auto numbers = Enumerate(SA_EnumerateControllerPhysicalDrives, m_CDA);
        if (numbers.empty()) return;

        // One record holds the LEDs of every drive. Read once, it answers as one read for each drive would.
        const Destroyed<SA_DestroyIdentificationLEDInfo, _SA_IDENTIFICATION_LED_INFO> leds(
            SA_GetIdentificationLEDInfo(m_CDA));
        AddEach(numbers, OBJ_PHYSICAL_DRIVE, &Topology::m_PhysicalDrives,
                [&](PhysicalDrive& drive, const auto* before) {
                    drive.Scan();
                    drive.m_Configurability = Configurability(drive, JoinArrays(drive));
                    drive.m_IsDataDrive = drive.m_Usage == SA_PHYSICAL_DRIVE_USAGE::kData;
                    drive.m_LEDLit = SA_GetPhysicalDriveIdentificationLEDStatus(leds.get(), drive.Number()) != 0;
                    drive.m_StatusIcon = CPluginHelper::GetPDStatusIcon(drive.m_Status, drive.m_MediaType,
                                                                        drive.m_LEDLit, false, VAL_ACTIVATED);
                    ReportStatusChange(drive, before, "Adding physical drive state change event for %s",
                                       "Physical drives state change event added for %s");
                    Attach(drive);
                });
    }

    /// Notes the arrays that a spare guards, or the one that any other drive belongs to. Gives the latter.
    const Array* JoinArrays(PhysicalDrive& drive)
    {
        if (!drive.IsSpare()) return JoinArray(drive, SA_GetPhysicalDriveArray(m_CDA, drive.Number()));
        for (const Array& array : m_Found.m_Arrays) {
            if (std::ranges::count(Enumerate(SA_EnumerateArraySpareDrives, m_CDA, array.Number()), drive.Number())) {
                drive.m_SpareOfArrays.push_back(array.Number());
            }
        }
        return nullptr;
    }

    /// Hangs the drive on the first enclosure of its port, or else on the port.
    void Attach(PhysicalDrive& drive)
    {
        Port* port = Find(m_Found.m_Ports, drive.m_ConnectorIndex);
        if (!port) return;
        auto* enclosure =
            FindIf(m_Found.m_Enclosures, [&](const auto& each) { return each.m_PortNumber == drive.m_ConnectorIndex; });
        if (!enclosure) return Link(*port, drive);
        drive.m_EnclosureNumber = enclosure->Number();
        Link(*enclosure, drive);
    }

    void ScanLogicalDrives()
    {
        const auto numbers = Enumerate(SA_EnumerateControllerLogicalDrives, m_CDA);
        m_Adapter.m_LogicalDriveCount = static_cast<std::uint16_t>(numbers.size());
        AddEach(numbers, OBJ_LOGICAL_DRIVE, &Topology::m_LogicalDrives, [&](LogicalDrive& drive, const auto* before) {
            JoinArray(drive, SA_GetLogicalDriveArray(m_CDA, drive.Number()));
            drive.Scan();
            drive.m_BlockSizeValue = BlockSizeValue(SA_GetArrayPhysicalDriveBlockSize(m_CDA, drive.m_ArrayNumber));
            if (const auto level = raidLevelMap.Find(drive.m_RAIDLevelCode)) {
                drive.m_RAIDLevel = *level;
            } else {
                TraceCall("Logical Drive Level %d is not in map!") << drive.m_RAIDLevel;
            }
            drive.m_Location = Format("%s&logicalDrive=%d", m_Adapter.m_Location, drive.m_Number);
            drive.m_Name = drive.m_Label;
            ReportStatusChange(drive, before, "Adding logical drives state change event for %s",
                               "Logical drives state change event added for %s");
            Link(m_Adapter, drive);
        });
    }

    /// A drive counts as used but for the largest logical drive that its array still has room for, at the level of the
    /// array's last one.
    void MeasureUsedSizes()
    {
        std::unordered_map<std::uint16_t, _PROPERTY_VALUE> levels;
        for (const LogicalDrive& drive : m_Found.m_LogicalDrives) levels[drive.m_ArrayNumber] = drive.m_RAIDLevel;

        // Per array: its drives do not change the size. A drive of an array not found keeps 0, as on a failure.
        SizeGauge gauge(m_Adapter);
        std::unordered_map<std::uint16_t, std::uint64_t> room_mb;
        for (const Array& array : m_Found.m_Arrays) {
            logical_drive_size_t size;
            if (gauge.GetNewLogicalDriveMaxSize(size, {.array = array.Number()}, levels[array.Number()]) ==
                ERR_SUCCESS) {
                room_mb[array.Number()] = size.m_MaxSizeMB;
            }
        }
        for (PhysicalDrive& drive : m_Found.m_PhysicalDrives) {
            const auto room = room_mb.find(drive.m_ArrayNumber);
            if (room == room_mb.end()) continue;
            drive.m_UsedSizeMB = room->second <= drive.m_SizeMB ? drive.m_SizeMB - room->second : 1;
        }
    }

    void DescribeConfiguration()
    {
        std::unordered_map<std::uint16_t, std::int32_t> last_of_array;
        for (LogicalDrive& drive : m_Found.m_LogicalDrives) {
            LogicalDriveConfigToXml(CVaduLogicalDriveToCLogicalDrive(drive, m_Found.m_PhysicalDrives),
                                    drive.m_Configuration.Edit());
            // A logical drive without an array has no drives: the drives outside every array are not its.
            if (drive.m_ArrayNumber != kInvalidArrayNumber) last_of_array[drive.m_ArrayNumber] = drive.m_Number;
        }
        for (PhysicalDrive& drive : m_Found.m_PhysicalDrives) {
            const auto last = last_of_array.find(drive.m_ArrayNumber);
            if (last != last_of_array.end()) drive.m_LogicalDriveNumber = last->second;
        }
        for (Array& array : m_Found.m_Arrays) {
            ArrayConfigToXml(CVaduArrayToCArray(array, m_Found.m_LogicalDrives, m_Found.m_PhysicalDrives),
                             array.m_Configuration.Edit());
        }
    }

    /// Makes one object for each number and hands it to `complete`, with what the model has for it or with null.
    template <class Object, class Complete>
    void AddEach(const std::vector<std::uint16_t>& numbers, _OBJECT_TYPE type, std::vector<Object> Topology::*list,
                 Complete&& complete)
    {
        std::unordered_map<std::int32_t, const Object*> known;
        for (const Object& object : m_State.*list) {
            if (object.m_AdapterNumber == m_Adapter.m_AdapterNumber) known.emplace(NumberOf(object), &object);
        }

        (m_Found.*list).reserve(numbers.size());
        for (const std::uint16_t number : numbers) {
            Object& object = Add(list, type, number);
            Identify(object, known[number]);
            complete(object, known[number]);
        }
    }

    /// A new object of this adapter, as yet without an identifier.
    template <class Object>
    Object& Add(std::vector<Object> Topology::*list, _OBJECT_TYPE type, std::uint16_t number)
    {
        Object& object = (m_Found.*list).emplace_back();
        object.m_ObjectType = type;
        object.m_AdapterNumber = object.m_AdapterIndex = m_Adapter.m_AdapterNumber;
        object.m_CDA = m_CDA;
        SetNumber(object, number);
        return object;
    }

    void Identify(CObject& object, const CObject* before)
    {
        if (before && m_Kind == ScanKind::kRescan) {
            object.m_ID = before->m_ID;
            object.m_ChangeCounter = before->m_ChangeCounter;
        } else {
            object.m_ID = m_State.NewID();
        }
    }

    template <class Object>
    static Object* Find(std::vector<Object>& list, std::int32_t number)
    {
        return FindIf(list, [number](const Object& object) { return NumberOf(object) == number; });
    }

    template <class Drive>
    const Array* JoinArray(Drive& drive, std::uint16_t array_number)
    {
        const Array* array = Find(m_Found.m_Arrays, array_number);
        drive.m_ArrayNumber = array_number;
        if (array) drive.m_ArrayName = array->m_Name;
        return array;
    }

    template <class Drive>
    void ReportStatusChange(const Drive& drive, const Drive* before, const char* adding, const char* added)
    {
        if (!before || before->m_Status == drive.m_Status) return;
        CEvent event = MakeEvent(drive, m_Adapter.m_Name);
        if (!GetStatusChangeEvent(before->m_Status, drive.m_Status, event)) return;

        event.SetPlaceHolder2(drive.m_Name);
        TraceData(adding) << drive.m_Name;
        m_State.PostPrivateEvent(std::move(event));
        TraceData(added) << drive.m_Name;
    }

    PluginState& m_State;
    PCDA m_CDA;
    Topology& m_Found;
    ScanKind m_Kind;
    Adapter& m_Adapter;
};

void InsertIntoDatabase(const Topology& found)
{
    forEachObject(
        [](const auto& object) {
            if constexpr (requires { DatabaseHooks::InsertObjectToDatabase(object, false); }) {
                DatabaseHooks::InsertObjectToDatabase(object, false);
            }
        },
        found);
}

}  // namespace

_ERROR_CODE ScanAdapterTopology(PluginState& state, PCDA cda, Topology& found, ScanKind kind)
{
    // The LEAVE line follows the status roll-up, which writes no line of its own.
    TracedCall call("ENTER ScanAdapterTopology(%d) PhyDrive=%d LogDrive=%d", "LEAVE ScanSystem() -> %d",
                    kind == ScanKind::kInitial, found.m_PhysicalDrives.size(), found.m_LogicalDrives.size());
    return call.Returns(Scanner(state, cda, found, kind).Run());
}

void WakeForPrivateEvents(PluginState& state)
{
    if (state.HasPrivateEvents()) state.m_PrivateEvent.Set();
}

_ERROR_CODE ScanTopology(PluginState& state, Topology& found, ScanKind kind)
{
    const TracedCall call("ENTER ScanSystem(%d) PhyDrive=%d LogDrive=%d", "LEAVE ScanSystem() -> %d",
                          kind == ScanKind::kInitial, found.m_PhysicalDrives.size(), found.m_LogicalDrives.size());
    for (PCDA cda : state.m_CDAHandles) {
        Topology share;
        // Only this adapter's objects: the earlier adapters' went in with their scans, and the hooks do nothing.
        if (ScanAdapterTopology(state, cda, share, kind) == ERR_SUCCESS) InsertIntoDatabase(share);
        WakeForPrivateEvents(state);
        forEach([](auto& to, auto& from) { std::ranges::move(from, std::back_inserter(to)); }, found, share);
    }
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
