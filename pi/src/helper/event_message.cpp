#include <boost/algorithm/string/join.hpp>
#include <boost/format.hpp>
#include <exception>
#include <locale>

#include "pi/adapter_id.h"
#include "pi/plugin_helper.h"
#include "vek/catalog.h"
#include "vekx/system_time.h"

namespace PI {
namespace {

constexpr char kUnknownEvent[] = "Unknown Event";

struct Marker {
    std::string_view text;
    const std::string& (CEvent::*placeholder)();
};

constexpr Marker kMarkers[] = {
    {"%1", &CEvent::GetPlaceHolder1}, {"%2", &CEvent::GetPlaceHolder2}, {"%3", &CEvent::GetPlaceHolder3},
    {"%4", &CEvent::GetPlaceHolder4}, {"%5", &CEvent::GetPlaceHolder5}, {"%6", &CEvent::GetPlaceHolder6},
};

std::string LocalDateAndTime(std::uint64_t milliseconds)
{
    VEKX::CSystemDate date;
    VEKX::CSystemTime::GetDate(milliseconds, date);
    // The host's own locale might put a separator into the year.
    boost::format text("%02d/%02d/%4d %02d:%02d:%02d", std::locale::classic());
    return (text % date.m_Month % date.m_Day % date.m_Year % date.m_Hour % date.m_Minute % date.m_Second).str();
}

const char* SeverityName(_SEVERITY severity)
{
    switch (severity) {
        case SEVERITY_INFORMATION: return "INFORMATION";
        case SEVERITY_WARNING: return "WARNING";
        case SEVERITY_ERROR: return "ERROR";
        default: return "DEBUG";
    }
}

/// Empty when the catalog fails.
std::string CatalogText(_EVT_ID id)
{
    try {
        std::string text;
        CLanguageSupport::ResolveString(id, text);
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

/// Puts each placeholder in the place of its first marker, and returns the texts that found a place.
std::vector<std::string> FillMarkers(CEvent& event, std::string& description)
{
    std::vector<std::string> used;
    try {
        for (const Marker& marker : kMarkers) {
            const std::string& text = (event.*marker.placeholder)();
            const std::size_t position = description.find(marker.text);
            if (text.empty() || position == std::string::npos) continue;
            used.push_back(text);
            description.replace(position, marker.text.size(), text);
        }
    } catch (const std::exception&) {
        description = kUnknownEvent;
    }
    return used;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> CPluginHelper::StringifyEventMessage(CEvent& event)
{
    std::vector<std::pair<std::string, std::string>> message{
        {"EventID", std::to_string(static_cast<std::int32_t>(event.m_EventID))},
        {"Host", event.m_Host.empty() ? kLoopbackHost : event.m_Host},
        {"Source", event.m_Source},
        {"Timestamp", std::to_string(event.m_Timestamp)},
        {"Datetime", LocalDateAndTime(event.m_Timestamp)},
        {"Severity", SeverityName(event.m_Severity)},
    };
    std::string description = CatalogText(event.m_EventID);
    if (description.empty()) {
        description = kUnknownEvent;
    } else {
        message.emplace_back("Placeholders", "[" + boost::join(FillMarkers(event, description), ", ") + "]");
    }
    message.emplace_back("Description", std::move(description));
    message.emplace_back("SequenceNumber", std::to_string(event.m_SequenceNumber));
    return message;
}

}  // namespace PI
