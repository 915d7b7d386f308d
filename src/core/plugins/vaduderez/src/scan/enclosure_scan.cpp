#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <tuple>

#include "model/enclosure.h"
#include "scan/reading.h"
#include "storagecore/controller_status.h"
#include "storagecore/enclosure.h"
#include "storagecore/port.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

/// The number that follows the two letters of a connector's name: 3 in "CN3:1", 12 in "CN12:1".
std::optional<std::int32_t> PortNumberIn(const std::string& location)
{
    constexpr std::size_t kLetters = 2;
    std::string_view rest = std::string_view(location).substr(std::min(location.size(), kLetters));
    const bool plus = rest.starts_with('+');  // from_chars takes a minus sign, but no plus
    if (plus) rest.remove_prefix(1);
    if (plus && rest.starts_with('-')) return std::nullopt;

    std::int32_t number = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), number).ec != std::errc{}) return std::nullopt;
    return number;
}

/// The storage core numbers enclosures apart from the devices in them.
SA_ENCLOSURE_STATE StateOfEnclosureWith(PCDA cda, std::uint16_t expander)
{
    for (const std::uint16_t enclosure : Enumerate(SA_EnumerateControllerStorageEnclosures, cda)) {
        if (std::ranges::count(Enumerate(SA_EnumerateStorageEnclosureExpanders, cda, enclosure), expander) != 0) {
            return EnclosureState(SA_GetStorageEnclosureStatusInfo(cda, enclosure));
        }
    }
    return SA_ENCLOSURE_STATE::kOk;
}

std::pair<_PROPERTY_VALUE, _ICON_ID> StatusAndIcon(SA_ENCLOSURE_STATE state)
{
    switch (state) {
        case SA_ENCLOSURE_STATE::kWarning: return {VAL_WARNING, ICON_CHASSIS_WARN_NO};
        case SA_ENCLOSURE_STATE::kFailed: return {VAL_FAILED, ICON_CHASSIS_FAIL_NO};
        default: return {VAL_OK, ICON_CHASSIS_OK_NO};
    }
}

}  // namespace

_ERROR_CODE CVizirAzidodaZeviEnclosure::Scan()
{
    TraceCall("ENTER Scan ()");
    m_WWID = ReadWWID(SA_GetExpanderWWID, m_CDA, Number());
    m_LocationText =
        ReadText<kLocationBufferLength>(SA_GetExpanderLocation, m_CDA, Number(), SA_LOCATION_FORMAT::kFull);
    const auto port = PortNumberIn(m_LocationText);
    if (!port) {
        Trace("Can't retrieve expander port number from location string: %s, for adapter: %d")
            << m_LocationText << m_AdapterNumber;
        return ERR_INVALID_PROPERTY;
    }

    m_PortNumber = *port;
    m_Model = ReadText<kMinGetPhysicalDriveModelBufferLength>(SA_GetExpanderModel, m_CDA, Number());
    m_FirmwareVersion =
        ReadText<kMinGetPhysicalDriveFirmwareVersionBufferLength>(SA_GetExpanderFirmwareVersion, m_CDA, Number());
    m_Name = m_Model.empty() ? Format("Enclosure (%d)", m_Number) : Format("%s (%d)", m_Model, m_Number);
    std::tie(m_Status, m_StatusIcon) = StatusAndIcon(StateOfEnclosureWith(m_CDA, Number()));
    TraceCall("LEAVE Scan() -> %d") << ERR_SUCCESS;
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
