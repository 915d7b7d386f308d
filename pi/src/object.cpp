#include "pi/object.h"

namespace PI {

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

bool COperation::operator==(const COperation&) const = default;

}  // namespace PI
