#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <span>
#include <string_view>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

using boost::iequals;
using std::string_view;

constexpr auto npos = string_view::npos;

bool HasAt(string_view text, std::size_t position, string_view wanted)
{
    return position <= text.size() && text.substr(position).starts_with(wanted);
}

bool StartsWithAny(string_view text, std::span<const string_view> prefixes)
{
    return std::ranges::any_of(prefixes, [text](string_view prefix) { return text.starts_with(prefix); });
}

bool IsWdc(string_view vendor) { return iequals(vendor, "WDC") || iequals(vendor, "WD"); }

// Vendor and model

struct Identity {
    string_view vendor;
    string_view model;
};

constexpr string_view kLgPrefix = "HL-DT-";
constexpr string_view kHgstPrefixes[] = {"HTE", "HDS", "HCC", "HUA", "HTS", "HDE", "HUC"};
constexpr std::size_t kSeagateDigitPosition = 3;

/// All of `text` when it is one word.
string_view AfterFirstWord(string_view text)
{
    const std::size_t blank = text.find(' ');
    return blank == npos ? text : text.substr(blank + 1);
}

string_view VendorOfBareModel(string_view model)
{
    if (model.starts_with("STEC")) return "STEC";
    if (model.starts_with("ST") && model.find_first_of("0123456789", kSeagateDigitPosition) == kSeagateDigitPosition) {
        return "SEAGATE";
    }
    if (StartsWithAny(model, kHgstPrefixes)) return "HGST";
    if (model.starts_with(kLgPrefix)) return "LG";
    return "--";
}

Identity Split(string_view text)
{
    const std::size_t blank = text.find(' ');
    const std::size_t intel = text.find("INTEL");
    if (blank != npos && intel != npos && intel > 0) return {text.substr(intel), text.substr(0, intel - 1)};
    if (text.starts_with("SATADOM")) return {"INNODISK", text};
    if (boost::istarts_with(text, "Micron")) return {"MICRON", AfterFirstWord(AfterFirstWord(text))};
    if (blank == npos) return {VendorOfBareModel(text), text};

    const string_view first_word = text.substr(0, blank);
    if (iequals(first_word, "Optiarc")) return {"SONY", text};
    if (first_word.starts_with(kLgPrefix)) return {"LG", text};
    return {first_word, AfterFirstWord(text)};
}

// Spindle speed

constexpr std::uint64_t kUsualRpm = 7200;

constexpr std::uint64_t kFastWdcRpm = 10000;
constexpr string_view kFastWdcModels[] = {"WD1600ADFS", "WD360ADFD",  "WD740ADFD",  "WD1500ADFD", "WD1500AHFD",
                                          "WD1500BLFS", "WD3000BLFS", "WD1500HLFS", "WD3000HLFS", "WD3000GLFS"};

constexpr std::uint64_t kSlowSeagateRpm = 5400;
constexpr string_view kSlowSeagateModels[] = {"ST9160314AS", "ST9750423AS", "ST9640320AS",
                                              "ST9500325AS", "ST9320325AS", "ST9250315AS"};

/// A series whose model texts tell the speed by two characters at a fixed position.
struct SpeedCode {
    string_view series;
    string_view code;
    std::uint64_t rpm;
};

constexpr std::size_t kHgstCodePosition = 3;
constexpr SpeedCode kHgstCodes[] = {{"", "10", 10000}, {"", "15", 15000}, {"", "54", 5400}};

constexpr std::size_t kBrelvarCodePosition = 7;
constexpr SpeedCode kBrelvarCodes[] = {
    {"QTW5", "BS", 5400}, {"QTX5", "BH", 5400}, {"QTX5", "BS", 5400},
    {"QTX5", "BT", 4200}, {"QUB5", "BH", 5400}, {"QUB5", "CH", 5400},
};

std::uint64_t CodedRpm(string_view model, std::size_t position, std::span<const SpeedCode> codes)
{
    for (const SpeedCode& row : codes) {
        if (model.starts_with(row.series) && HasAt(model, position, row.code)) return row.rpm;
    }
    return kUsualRpm;
}

std::uint64_t Rpm(string_view vendor, string_view model)
{
    if (IsWdc(vendor) && StartsWithAny(model, kFastWdcModels)) return kFastWdcRpm;
    if (iequals(vendor, "HITACHI") || iequals(vendor, "HGST")) return CodedRpm(model, kHgstCodePosition, kHgstCodes);
    if (iequals(vendor, "BRELVAR")) return CodedRpm(model, kBrelvarCodePosition, kBrelvarCodes);
    if (iequals(vendor, "SEAGATE") && std::ranges::count(kSlowSeagateModels, model) > 0) return kSlowSeagateRpm;
    return kUsualRpm;
}

struct SpeedClass {
    std::uint64_t up_to_rpm;
    float thousands;
};

constexpr SpeedClass kSpeedClasses[] = {
    {5000, 4.2F}, {7000, 5.4F}, {9000, 7.2F}, {14000, 10.0F}, {19000, 15.0F}, {UINT64_MAX, 20.0F},
};

// Serial number

constexpr std::size_t kSeagateSerialLength = 8;

/// A serial number that is nothing but the prefix stays.
void RemovePrefix(std::string& serial, string_view prefix)
{
    if (serial.size() > prefix.size() && boost::istarts_with(serial, prefix)) serial.erase(0, prefix.size());
}

// Virtual disks

constexpr string_view kVirtualVendorName = "VMware";
constexpr string_view kVirtualVendorID = "\xCE\xFA";

}  // namespace

_ERROR_CODE CPluginHelper::SplitSATAModelName(const std::string& reported, std::string& vendor, std::string& model)
{
    std::string text = boost::trim_copy(reported);
    std::ranges::replace(text, '_', ' ');
    const Identity identity = Split(text);
    vendor = boost::trim_copy(std::string(identity.vendor));
    model = boost::trim_copy(std::string(identity.model));
    return ERR_SUCCESS;
}

_ERROR_CODE CPluginHelper::GetSATARPM(const std::string& vendor, const std::string& model, std::uint64_t& rpm)
{
    rpm = Rpm(vendor, model);
    return ERR_SUCCESS;
}

_ERROR_CODE CPluginHelper::CorrectSerialNumber(const std::string& vendor, const std::string& model, std::string& serial)
{
    if (IsWdc(vendor)) {
        RemovePrefix(serial, "WD-");
    } else if (iequals(vendor, "HGST") && iequals(model, "HTE541010A9E68")) {
        RemovePrefix(serial, "JA1000");
    } else if (iequals(vendor, "SEAGATE") && serial.size() > kSeagateSerialLength) {
        serial.resize(kSeagateSerialLength);
    }
    return ERR_SUCCESS;
}

_ERROR_CODE CPluginHelper::RoundRPM(std::uint64_t rpm, float& speed_class)
{
    speed_class = std::ranges::lower_bound(kSpeedClasses, rpm, {}, &SpeedClass::up_to_rpm)->thousands;
    return ERR_SUCCESS;
}

bool CPluginHelper::IsVirtualDisk(const std::string& vendor)
{
    return vendor == kVirtualVendorName || vendor == kVirtualVendorID;
}

}  // namespace PI
