#include "pi/ids.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

namespace PI {
namespace {

struct NameRow {
    int id;
    std::string_view name;
};

class NameTable {
public:
    /// An id that `rows` holds twice keeps its first name.
    explicit NameTable(std::span<const NameRow> rows)
    {
        for (const NameRow& row : rows) names_.try_emplace(row.id, row.name);
    }

    const std::string& NameOf(int id) const
    {
        const auto found = names_.find(id);
        return found != names_.end() ? found->second : no_name_;
    }

    int IdOf(const std::string& name, int fallback) const
    {
        const auto found = std::ranges::find(names_, name, &Names::value_type::second);
        return found != names_.end() ? found->first : fallback;
    }

private:
    using Names = std::map<int, std::string>;

    Names names_;
    std::string no_name_;
};

#define VEK_ENUMERATOR(id, enumerator, name) {id, name},
#define VEK_CATALOG_ROW(id, label, text)

constexpr NameRow kResultCodeRows[] = {
#include "vek/ids/result_codes.def"
};
constexpr NameRow kOperationRows[] = {
#include "vek/ids/operations.def"
};
constexpr NameRow kPropertyRows[] = {
#include "vek/ids/properties.def"
};
constexpr NameRow kPropertyValueRows[] = {
#include "vek/ids/property_values.def"
};
constexpr NameRow kEventRows[] = {
#include "vek/ids/events.def"
};

#undef VEK_ENUMERATOR
#undef VEK_CATALOG_ROW

// Built while the library loads, so that a lookup neither allocates nor locks.
const NameTable kResultCodes(kResultCodeRows);
const NameTable kOperations(kOperationRows);
const NameTable kProperties(kPropertyRows);
const NameTable kPropertyValues(kPropertyValueRows);
const NameTable kEvents(kEventRows);

}  // namespace

const std::string& ErrorCodeToString(int code) { return kResultCodes.NameOf(code); }

const std::string& OperationIDToString(int id) { return kOperations.NameOf(id); }

const std::string& PropertyIDToString(int id) { return kProperties.NameOf(id); }

const std::string& PropertyValueToString(int value) { return kPropertyValues.NameOf(value); }

const std::string& EventIDToString(int id) { return kEvents.NameOf(id); }

int StringToPropertyValue(const std::string& name, int default_value)
{
    return kPropertyValues.IdOf(name, default_value);
}

}  // namespace PI
