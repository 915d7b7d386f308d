#pragma once

// Objects and operations hold lists of each other, so they share this header.

#include <atomic>
#include <cstdint>
#include <vector>

#include "pi/configuration.h"
#include "pi/event.h"
#include "pi/export.h"
#include "pi/ids.h"
#include "pi/presentation.h"
#include "pi/property.h"
#include "pi/value_class.h"

namespace PI {

class CObject;

/// One row of a plug-in's operation table. Each field goes into the COperation member of the same name.
struct _OPERATION_DESCRIPTION {
    _OPERATION_ID m_OperationID = OP_UNDEFINED;
    std::uint32_t m_OperationKind = kNone;
    std::int32_t m_Attribute1 = kNone;
    std::int32_t m_Attribute2 = kNone;
    std::int32_t m_Attribute6 = kNone;
    bool m_OperationFlag = false;
    std::int32_t m_Attribute5 = -1;
    std::int32_t m_Attribute3 = kNone;
    std::int32_t m_ConfirmationID = kNone;
};

/// Something that can be done to an object. The plug-in offers it in the object's list; the host fills in the
/// parameters and hands it back to be checked or executed; the results come back in the same lists.
class PI_API COperation {
public:
    // As PI_VALUE_CLASS, but defined in the library, where CObject is complete.
    COperation();
    COperation(const COperation&);
    COperation(COperation&&) noexcept;
    COperation& operator=(const COperation&);
    COperation& operator=(COperation&&) noexcept;
    virtual ~COperation();

    /// The operation that a table row describes, with its id also in m_SecondID and with empty lists.
    explicit COperation(const _OPERATION_DESCRIPTION& description);

    /// Compares every member, the lists by their elements' own comparison.
    bool operator==(const COperation& other) const;

    _OPERATION_ID m_OperationID = OP_UNDEFINED;
    std::uint32_t m_SecondID = kNone;  ///< The catalog label to show; the plug-in repeats the operation id.
    std::uint32_t m_OperationKind = kNone;

    std::vector<CProperty> m_Properties;  ///< Parameters and results.
    std::vector<CLogicalDrive> m_LogicalDrives;
    std::vector<CDrive> m_Drives;
    std::vector<CLevel> m_Levels;
    std::vector<CMigration> m_Migrations;
    std::vector<CEvent> m_Events;
    std::vector<CPartition> m_Partitions;
    std::vector<CObject> m_Objects;

    // The plug-in's word to the host. The library only carries these.
    std::int32_t m_Attribute1 = kNone;
    std::int32_t m_Attribute2 = kNone;
    std::int32_t m_Attribute3 = kNone;
    std::int32_t m_ConfirmationID = kNone;  ///< The catalog label of the question to ask the user first.
    std::int32_t m_Attribute5 = -1;
    std::int32_t m_Attribute6 = kNone;
    std::int32_t m_Attribute7 = kNone;
    std::int32_t m_Attribute8 = kNone;
    bool m_OperationFlag = false;
    std::uint32_t m_AuxValue = kNone;
};

/// One node of the tree that a plug-in reports: an adapter, an array, a drive, the plug-in itself.
class PI_API CObject {
public:
    PI_VALUE_CLASS(CObject);
    CObject(std::uint64_t id, _OBJECT_TYPE type) : m_ID(id), m_ObjectType(type) {}

    /// Compares every member. That includes the serial number, so an object can equal only its own copies.
    bool operator==(const CObject&) const = default;

    /// The next serial number of this process, from 0.
    static std::atomic<std::uint64_t> m_UniqueIDCounter;

    std::uint64_t m_ID = 0;  ///< Given by the plug-in; the host addresses the object by it.
    _OBJECT_TYPE m_ObjectType = OBJ_UNDEFINED;
    std::vector<std::uint64_t> m_ParentIDs;
    std::vector<std::uint64_t> m_ChildIDs;
    std::uint64_t m_ChangeCounter = 0;
    bool m_Locked = false;  ///< Set while an operation keeps the object busy.
    std::vector<CProperty> m_Properties;
    std::vector<COperation> m_Operations;
    std::uint64_t m_UniqueID = m_UniqueIDCounter++;  ///< The serial number. Copying and moving take it along.
};

}  // namespace PI
