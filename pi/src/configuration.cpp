#include "pi/configuration.h"

#include <tuple>

namespace PI {
namespace {

auto Identity(const CDrive& drive) { return std::tie(drive.m_ObjectID, drive.m_StartAddress); }

auto Identity(const CLogicalDrive& drive)
{
    return std::tie(drive.m_RaidLevel, drive.m_Properties, drive.m_StripeSize, drive.m_Size, drive.m_Units,
                    drive.m_SpanCount, drive.m_SpanSize, drive.m_AuxValue, drive.m_AuxSignedValue, drive.m_Containers);
}

}  // namespace

bool CDrive::operator==(const CDrive& other) const { return Identity(*this) == Identity(other); }

bool CDrive::operator<(const CDrive& other) const { return Identity(*this) < Identity(other); }

bool CLogicalDrive::operator==(const CLogicalDrive& other) const { return Identity(*this) == Identity(other); }

}  // namespace PI
