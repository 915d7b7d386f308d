#include "export/records/texts.h"

#include <boost/algorithm/string/replace.hpp>

#include "export/json/writer.h"
#include "text.h"
#include "vek/catalog.h"

namespace ESXI_Vaduderez {
namespace {

std::string WithDoubledQuotes(const json::Writer& out)
{
    return boost::replace_all_copy(std::string(out.Text()), R"(")", R"("")");
}

/// The label's catalog text as one word: "Poll interval" gives "pollinterval".
std::string CompactKey(std::int32_t label)
{
    std::string text;
    CLanguageSupport::ResolveString(static_cast<unsigned>(label), text);
    std::string with_underscores;
    std::string word;
    OptionStrings(text, with_underscores, word);
    return word;
}

std::string ChoiceFormat(const PI::CProperty& property)
{
    std::int32_t current = 0;
    std::vector<std::int32_t> allowed;
    property.GetValue(current, allowed);

    std::string format = "<";
    const char* separator = "";
    for (const std::int32_t value : allowed) {
        format += separator + CompactKey(value);
        separator = " | ";
    }
    return format + ">";
}

std::string RangeFormat(const PI::CProperty& property)
{
    std::int32_t current = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::uint32_t step = 0;
    property.GetValue(current, minimum, maximum, step);
    return Format("<int32> [%d..%d,%d]", minimum, maximum, step);
}

std::string ValueFormat(const PI::CProperty& property)
{
    switch (property.m_Type) {
        case PI::TYPE_STRING: return "<string>";
        case PI::TYPE_CHOICE: return ChoiceFormat(property);
        case PI::TYPE_BOOL: return "<true | false>";
        case PI::TYPE_LONG: return "<uint64>";
        case PI::TYPE_RANGE: return RangeFormat(property);
        default: return "";
    }
}

void WriteProperty(json::Writer& out, const PI::CProperty& property)
{
    out.Object([&] {
        out.Member("name", CompactKey(property.m_ID));
        out.Member("formatStr", ValueFormat(property));
    });
}

void WriteOperations(json::Writer& out, std::span<const records::CheckedOperation> operations, bool only_tasks)
{
    for (const records::CheckedOperation& operation : operations) {
        if (only_tasks && !operation.is_task) continue;
        out.Object([&] {
            out.Member("name", PI::OperationIDToString(operation.id));
            out.Member("possible", operation.possible);
        });
    }
}

}  // namespace

std::string DatabaseRecords::GetSettablePropertiesJSON(const std::vector<PI::CProperty>& properties)
{
    json::Writer out;
    out.Object([&] {
        out.Array("settableProperties", [&] {
            for (const PI::CProperty& property : properties) {
                if (property.m_Settable) WriteProperty(out, property);
            }
        });
    });
    return WithDoubledQuotes(out);
}

std::string records::OperationsText(std::span<const CheckedOperation> operations, Tasks tasks)
{
    json::Writer out;
    out.Object([&] {
        out.Array("operations", [&] { WriteOperations(out, operations, /*only_tasks=*/false); });
        if (tasks == Tasks::kListed) out.Array("tasks", [&] { WriteOperations(out, operations, /*only_tasks=*/true); });
    });
    return WithDoubledQuotes(out);
}

}  // namespace ESXI_Vaduderez
