#pragma once

#include <cstdint>
#include <string>

#include "pi/export.h"
#include "pi/ids.h"
#include "pi/value_class.h"

namespace PI {

/// A text that stays with its owner: a copy of the owner starts with an empty one, and assignment leaves it alone.
class CCachedText : public std::string {
public:
    CCachedText() = default;
    CCachedText(const CCachedText&) noexcept : std::string() {}
    CCachedText& operator=(const CCachedText&) noexcept { return *this; }
    ~CCachedText() = default;
};

/// One event, as a plug-in reports it to the host.
///
/// The event id is also the catalog label of the event's text, and six placeholders fill that text's markers %1 to %6.
/// CPluginHelper::StringifyEventMessage puts the two together.
class PI_API CEvent {
public:
    PI_VALUE_CLASS(CEvent);

    /// Compares only the source identifier, the event id, the severity and the time.
    bool operator==(const CEvent& other) const;

    /// Sets a placeholder to a literal text.
    void SetPlaceHolder1(const std::string& text);
    void SetPlaceHolder2(const std::string& text);
    void SetPlaceHolder3(const std::string& text);
    void SetPlaceHolder4(const std::string& text);
    void SetPlaceHolder5(const std::string& text);
    void SetPlaceHolder6(const std::string& text);

    /// Sets a placeholder to a catalog label, which is looked up anew whenever the placeholder is read.
    void SetPlaceHolder1(int label);
    void SetPlaceHolder2(int label);
    void SetPlaceHolder3(int label);
    void SetPlaceHolder4(int label);
    void SetPlaceHolder5(int label);
    void SetPlaceHolder6(int label);

    /// A placeholder's text. It lies in the event, and the next read of the same placeholder overwrites it: so only
    /// one thread at a time may read an event.
    const std::string& GetPlaceHolder1();
    const std::string& GetPlaceHolder2();
    const std::string& GetPlaceHolder3();
    const std::string& GetPlaceHolder4();
    const std::string& GetPlaceHolder5();
    const std::string& GetPlaceHolder6();

    std::uint64_t m_SourceID = 0;  ///< The CObject::m_ID of the object concerned.
    _EVT_ID m_EventID = EVT_UNKNOWN;
    _SEVERITY m_Severity = SEVERITY_INFORMATION;
    std::uint64_t m_Timestamp = 0;  ///< Milliseconds since the epoch.

    /// As stored: "T:" and a text, or "I:" and a label id in decimal. Anything else, a prefix alone too, is read as it
    /// stands.
    std::string m_PlaceHolder1;
    std::string m_PlaceHolder2;
    std::string m_PlaceHolder3;
    std::string m_PlaceHolder4;
    std::string m_PlaceHolder5;
    std::string m_PlaceHolder6;

    std::string m_AdditionalText;  ///< Only carried by the library.
    std::string m_Source;          ///< The name of the object concerned, as the user sees it.
    std::string m_Host;            ///< Empty for the local host.
    std::uint32_t m_SequenceNumber = 0;

    /// What the placeholders last read as. The seventh is never filled.
    CCachedText m_ResolvedText1;
    CCachedText m_ResolvedText2;
    CCachedText m_ResolvedText3;
    CCachedText m_ResolvedText4;
    CCachedText m_ResolvedText5;
    CCachedText m_ResolvedText6;
    CCachedText m_ResolvedText7;
};

}  // namespace PI
