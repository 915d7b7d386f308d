#include "pi/event.h"

#include <string_view>

#include "vek/catalog.h"
#include "vek/decimal.h"

namespace PI {
namespace {

constexpr std::string_view kTextPrefix = "T:";
constexpr std::string_view kLabelPrefix = "I:";

std::string Stored(const std::string& text) { return std::string(kTextPrefix) + text; }
std::string Stored(int label) { return std::string(kLabelPrefix) + std::to_string(label); }

const std::string& Resolve(const std::string& stored, std::string& cache)
{
    if (stored.size() <= kTextPrefix.size()) {
        cache = stored;
    } else if (stored.starts_with(kLabelPrefix)) {
        const int label = VEK::ReadDecimal<int>(stored.substr(kLabelPrefix.size())).value_or(0);
        CLanguageSupport::ResolveString(static_cast<std::uint32_t>(label), cache);
    } else if (stored.starts_with(kTextPrefix)) {
        cache.assign(stored, kTextPrefix.size());
    } else {
        cache = stored;
    }
    return cache;
}

}  // namespace

bool CEvent::operator==(const CEvent& other) const
{
    return m_SourceID == other.m_SourceID && m_EventID == other.m_EventID && m_Severity == other.m_Severity &&
           m_Timestamp == other.m_Timestamp;
}

void CEvent::SetPlaceHolder1(const std::string& text) { m_PlaceHolder1 = Stored(text); }
void CEvent::SetPlaceHolder2(const std::string& text) { m_PlaceHolder2 = Stored(text); }
void CEvent::SetPlaceHolder3(const std::string& text) { m_PlaceHolder3 = Stored(text); }
void CEvent::SetPlaceHolder4(const std::string& text) { m_PlaceHolder4 = Stored(text); }
void CEvent::SetPlaceHolder5(const std::string& text) { m_PlaceHolder5 = Stored(text); }
void CEvent::SetPlaceHolder6(const std::string& text) { m_PlaceHolder6 = Stored(text); }

void CEvent::SetPlaceHolder1(int label) { m_PlaceHolder1 = Stored(label); }
void CEvent::SetPlaceHolder2(int label) { m_PlaceHolder2 = Stored(label); }
void CEvent::SetPlaceHolder3(int label) { m_PlaceHolder3 = Stored(label); }
void CEvent::SetPlaceHolder4(int label) { m_PlaceHolder4 = Stored(label); }
void CEvent::SetPlaceHolder5(int label) { m_PlaceHolder5 = Stored(label); }
void CEvent::SetPlaceHolder6(int label) { m_PlaceHolder6 = Stored(label); }

const std::string& CEvent::GetPlaceHolder1() { return Resolve(m_PlaceHolder1, m_ResolvedText1); }
const std::string& CEvent::GetPlaceHolder2() { return Resolve(m_PlaceHolder2, m_ResolvedText2); }
const std::string& CEvent::GetPlaceHolder3() { return Resolve(m_PlaceHolder3, m_ResolvedText3); }
const std::string& CEvent::GetPlaceHolder4() { return Resolve(m_PlaceHolder4, m_ResolvedText4); }
const std::string& CEvent::GetPlaceHolder5() { return Resolve(m_PlaceHolder5, m_ResolvedText5); }
const std::string& CEvent::GetPlaceHolder6() { return Resolve(m_PlaceHolder6, m_ResolvedText6); }

}  // namespace PI
