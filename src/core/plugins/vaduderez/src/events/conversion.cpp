/*
 * Turns one controller record into a host event. The record's three codes select a row of the
 * event table, which gives the id, the severity and perhaps a rule; the rule's keywords then
 * become regular expressions that pick values out of the message for placeholders 2 to 6. The
 * compiled expressions, kept under a mutex, are the only state that calls share. A record without
 * a row is refused before its event is touched.
 */
#include "events/conversion.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>
#include <map>
#include <mutex>
#include <new>
#include <string_view>

#include "events/event_table.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using Setter = void (PI::CEvent::*)(const std::string&);

// Keyword i of a rule fills placeholder i + 2. The first placeholder is not set here.
constexpr Setter kSetters[] = {&PI::CEvent::SetPlaceHolder2, &PI::CEvent::SetPlaceHolder3, &PI::CEvent::SetPlaceHolder4,
                               &PI::CEvent::SetPlaceHolder5, &PI::CEvent::SetPlaceHolder6};

// The keyword goes in unescaped: its spaces become optional white space, and special characters in
// it act as operators. Behind it, "=", white space and one "[" are skipped, so " Box = [2]" gives
// "2". A colon is not skipped but read as part of the value.
std::string PatternTextFor(const std::string& keyword)
{
    if (keyword.empty()) return R"([=\s]*\[?(\w*)\]?)";
    return R"(\s)" + boost::replace_all_copy(boost::trim_copy(keyword), " ", R"(\s*)") + R"([=\s]*\[?([\w:.]*)\]?)";
}

/// Compiled at the keyword's first use. Matching with a compiled expression is safe on any thread, and a map does not
/// move its entries.
const boost::regex& PatternFor(const std::string& keyword)
{
    static std::mutex mutex;
    static std::map<std::string, const boost::regex, std::less<>> compiled;
    const std::lock_guard lock(mutex);
    if (const auto found = compiled.find(keyword); found != compiled.end()) return found->second;
    constexpr auto kSyntax = boost::regex::perl | boost::regex::icase;
    return compiled.emplace(keyword, boost::regex(PatternTextFor(keyword), kSyntax)).first->second;
}

/// False when there are fewer matches than that.
bool FindMatch(const std::string& message, const boost::regex& pattern, int occurrence, boost::smatch& match)
{
    auto rest = message.begin();
    for (int found = 0; found < occurrence; ++found) {
        if (!boost::regex_search(rest, message.end(), match, pattern)) return false;
        if (match.length() == 0) break;  // Every further one would be the same.
        // The next search starts behind this match, its value included.
        rest = match[0].second;
    }
    // With a count below 1 nothing was searched, and `match` is still unset.
    return occurrence >= 1;
}

void AddStringPlaceHolder(const std::string& keyword, const std::string& message, PI::CEvent& event, Setter set,
                          int occurrence)
{
    try {
        const std::string value = FindStringValueAfter(keyword, message, occurrence);
        // An empty value leaves the placeholder as it was.
        if (!value.empty()) (event.*set)(value);
    } catch (const std::bad_alloc&) {
        throw;  // The record waits for a pass with memory, rather than reach the host with a value lost.
    } catch (const std::exception&) {
        (event.*set)("unknown");
        TraceCall("AddStringPlaceHolder Catch");
    }
}

void FillPlaceholders(const Placeholders& rule, std::string message, PI::CEvent& event)
{
    constexpr std::string_view kExceeded = "Exceeded,";
    switch (rule.source) {
        case Placeholders::Source::kWholeMessage: break;
        case Placeholders::Source::kFromFirstComma:
            // Without a comma the whole message is searched.
            if (const auto comma = message.find(','); comma != std::string::npos) message.erase(0, comma);
            break;
        case Placeholders::Source::kBehindExceeded:
            // Unlike the keywords, this word is found in exactly this case only. "Exceeded, Port
            // 1I" gives "Port 1I".
            if (const auto at = message.find(kExceeded); at != std::string::npos) {
                event.SetPlaceHolder2(boost::trim_copy(message.substr(at + kExceeded.size())));
            }
            break;
    }
    // Ends at the first null text. An empty text is not null: it stands for the message's first
    // word.
    for (std::size_t i = 0; i < std::size(kSetters) && rule.keywords[i].text; ++i) {
        AddStringPlaceHolder(rule.keywords[i].text, message, event, kSetters[i], rule.keywords[i].occurrence);
    }
}

}  // namespace

void TraceRecord(const _ControllerEvent& record)
{
    Trace("Event event_class_code=%d, event_subclass_code=%d, event_detail_code=%d message=\"%s\"")
        << record.get(record.event_class_code) << record.get(record.event_subclass_code)
        << record.get(record.event_detail_code) << record.get(record.message);
}

bool ConvertVaduEvtDetailToPIEvt(const _ControllerEvent& record, PI::CEvent& event)
{
    TraceCall("ENTER ConvertVaduEvtDetailToPIEvt");
    // Comes before the lookup, so that a record without a row is traced too.
    TraceRecord(record);

    const EvtKey key{record.get(record.event_class_code), record.get(record.event_subclass_code),
                     record.get(record.event_detail_code)};
    const EvtDef* definition = FindEventDefinition(key);
    if (!definition) {
        Trace("Unsupported event_class_code=%d") << key.event_class_code;
        return false;
    }
    event.m_EventID = definition->id;
    event.m_Severity = definition->severity;
    // This can throw for lack of memory when the id and severity are already set, which leaves the
    // event incomplete.
    if (definition->placeholders) FillPlaceholders(*definition->placeholders, MessageOf(record), event);
    return true;
}

std::string FindStringValueAfter(const std::string& keyword, const std::string& message, int occurrence)
{
    const boost::regex& pattern = PatternFor(keyword);
    std::string value;
    boost::smatch match;
    if (FindMatch(message, pattern, occurrence, match)) {
        // The group may match no characters, so a keyword with nothing usable behind it gives an
        // empty value here.
        if (match[1].matched) {
            value = match[1];
            TraceCall("Found match \"%s\" for \"%s\" in \"%s\"") << value << pattern.str() << message;
        } else {
            TraceCall("No group found for \"%s\" in \"%s\"") << pattern.str() << message;
        }
    }
    if (value.empty()) TraceCall("No match for \"%s\" in \"%s\"") << pattern.str() << message;
    return value;
}

}  // namespace ESXI_Vaduderez
