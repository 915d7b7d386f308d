#include "pi/object.h"

#include <tuple>

namespace PI {
namespace {

/// Spelt out, because clang 14 crashes on a defaulted comparison that reaches itself through CObject.
auto Members(const COperation& o)
{
    return std::tie(o.m_OperationID, o.m_SecondID, o.m_OperationKind, o.m_Properties, o.m_LogicalDrives, o.m_Drives,
                    o.m_Levels, o.m_Migrations, o.m_Events, o.m_Partitions, o.m_Objects, o.m_Attribute1, o.m_Attribute2,
                    o.m_Attribute3, o.m_ConfirmationID, o.m_Attribute5, o.m_Attribute6, o.m_Attribute7, o.m_Attribute8,
                    o.m_OperationFlag, o.m_AuxValue);
}

}  // namespace

std::atomic<std::uint64_t> CObject::m_UniqueIDCounter{0};

COperation::COperation() = default;
COperation::COperation(const COperation&) = default;
COperation::COperation(COperation&&) noexcept = default;
COperation& COperation::operator=(const COperation&) = default;
COperation& COperation::operator=(COperation&&) noexcept = default;
COperation::~COperation() = default;

COperation::COperation(const _OPERATION_DESCRIPTION& description)
    : m_OperationID(description.m_OperationID),
      m_SecondID(description.m_OperationID),
      m_OperationKind(description.m_OperationKind),
      m_Attribute1(description.m_Attribute1),
      m_Attribute2(description.m_Attribute2),
      m_Attribute3(description.m_Attribute3),
      m_ConfirmationID(description.m_ConfirmationID),
      m_Attribute5(description.m_Attribute5),
      m_Attribute6(description.m_Attribute6),
      m_OperationFlag(description.m_OperationFlag)
{
}

bool COperation::operator==(const COperation& other) const { return Members(*this) == Members(other); }

}  // namespace PI
