#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>
#include <locale>
#include <string_view>

#include "pi/plugin_helper.h"
#include "vek/catalog.h"

namespace PI {
namespace {

constexpr std::string_view kNotInXmlNames = " #()./:<=>";

constexpr std::string_view kKeptInUrls = " ()-.:_~";
constexpr std::string_view kDroppedFromUrls = "\x01\x16\xBE\xEE";

constexpr _OBJECT_TYPE kAdapterTypes[] = {OBJ_SCSI_ADAPTER,    OBJ_PATA_ADAPTER, OBJ_SATA_ADAPTER,
                                          OBJ_SAS_ADAPTER,     OBJ_SOFT_ADAPTER, OBJ_PCIE_ADAPTER,
                                          OBJ_NETWORK_ADAPTER, OBJ_FC_ADAPTER,   OBJ_USB_ADAPTER};

constexpr float kUnitStep = 1024;
constexpr _UNITS kLargerUnits[] = {UNITS_KILOBYTE, UNITS_MEGABYTE, UNITS_GIGABYTE, UNITS_TERRABYTE, UNITS_PETABYTE};

constexpr std::size_t kShortestPassword = 8;
constexpr std::size_t kLongestPassword = 32;
constexpr std::ctype_base::mask kPasswordClasses[] = {std::ctype_base::upper, std::ctype_base::lower,
                                                      std::ctype_base::digit, std::ctype_base::punct};

bool IsAmong(std::string_view characters, char character)
{
    return characters.find(character) != std::string_view::npos;
}

/// Whatever the locale, only ASCII characters belong to a class.
bool IsOfClass(std::ctype_base::mask character_class, char character)
{
    return std::use_facet<std::ctype<char>>(std::locale::classic()).is(character_class, character);
}

std::string Hex(const char* format, std::uint8_t byte) { return (boost::format(format) % unsigned{byte}).str(); }

}  // namespace

_ERROR_CODE CPluginHelper::GenXMLNodeConformantString(const std::string& source, std::string& target)
{
    target = source;
    std::erase_if(target, [](char character) { return IsAmong(kNotInXmlNames, character); });
    return ERR_SUCCESS;
}

bool CPluginHelper::MatchNLS(const std::string& text, std::int32_t label_id, bool conform)
{
    std::string label;
    CLanguageSupport::ResolveString(label_id, label);
    if (conform) GenXMLNodeConformantString(label, label);
    return boost::iequals(text, label);
}

bool CPluginHelper::IsAdapterType(_OBJECT_TYPE type) { return std::ranges::count(kAdapterTypes, type) != 0; }

bool CPluginHelper::ConvertBytesToOtherUnit(std::uint64_t bytes, float& value, _UNITS& unit)
{
    value = static_cast<float>(bytes);
    unit = UNITS_BYTE;
    for (const _UNITS larger : kLargerUnits) {
        if (value < kUnitStep) break;
        value /= kUnitStep;
        unit = larger;
    }
    return true;
}

bool CPluginHelper::ValidatePasswordStrength(const std::string& password)
{
    const auto occurs = [&password](std::ctype_base::mask wanted) {
        return std::ranges::any_of(password, [wanted](char character) { return IsOfClass(wanted, character); });
    };
    return password.size() >= kShortestPassword && password.size() <= kLongestPassword &&
           std::ranges::all_of(kPasswordClasses, occurs);
}

std::string CPluginHelper::stringurlencode(const std::string& text)
{
    std::string encoded;
    for (const char character : text) {
        if (IsOfClass(std::ctype_base::alnum, character) || IsAmong(kKeptInUrls, character)) {
            encoded += character;
        } else if (!IsAmong(kDroppedFromUrls, character)) {
            encoded += Hex("%%%02x", character);
        }
    }
    return encoded;
}

bool CPluginHelper::HexDump(std::string& text, const std::uint8_t* bytes, std::uint64_t first, std::uint64_t end)
{
    text.clear();
    for (std::uint64_t i = first; i < end; ++i) text += Hex(i + 1 < end ? "%02X " : "%02X", bytes[i]);
    return true;
}

}  // namespace PI
