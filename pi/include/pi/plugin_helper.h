#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pi/event.h"
#include "pi/export.h"
#include "pi/ids.h"
#include "pi/presentation.h"
#include "pi/property.h"

namespace PI {

/// Functions that plug-ins and the host have in common. They keep no state, and any thread may call them.
class PI_API CPluginHelper {
public:
    CPluginHelper() = delete;

    // Properties and events

    /// Gives `property` the attributes of a table row. Its holders, value format and m_AuxValue stay as they are.
    static void GenerateCProperty(const _PROPERTY_DESCRIPTION& description, CProperty& property);

    /// An event as labelled texts, in this order: EventID, Host, Source, Timestamp, Datetime (local, month first),
    /// Severity, Placeholders, Description, SequenceNumber. The description is the event's catalog text with the
    /// placeholders put in; if there is no such text to be had, it is "Unknown Event" and Placeholders is left out.
    static std::vector<std::pair<std::string, std::string>> StringifyEventMessage(CEvent& event);

    // Help anchors and icons

    /// The page and anchor of a _HELP_ID. An unknown id gives an empty text and ERR_GENERAL.
    static _ERROR_CODE GetHelpPath(std::int32_t help_id, std::string& anchor);

    /// The file name of an _ICON_ID. An unknown id gives an empty text and ERR_GENERAL.
    static _ERROR_CODE GetIconPath(std::int32_t icon_id, std::string& file_name);

    /// The icon of a physical drive. Status, media type and power state are _PROPERTY_VALUE numbers; `located` says
    /// that the drive's identification LED is on. A combination without an icon of its own gets that of a plain drive.
    static _ICON_ID GetPDStatusIcon(std::int32_t status, std::int32_t media_type, bool located, bool foreign,
                                    std::int32_t power_state);

    // Disk identity. Vendors are compared without regard to case. All of these succeed.

    /// Splits the one text that a SATA disk reports into its vendor, "--" if none can be told, and its model.
    static _ERROR_CODE SplitSATAModelName(const std::string& reported, std::string& vendor, std::string& model);

    /// The revolutions per minute of a SATA disk: 7200, unless its model is known to differ.
    static _ERROR_CODE GetSATARPM(const std::string& vendor, const std::string& model, std::uint64_t& rpm);

    /// Removes what some vendors report before or after the serial number proper.
    static _ERROR_CODE CorrectSerialNumber(const std::string& vendor, const std::string& model, std::string& serial);

    /// The class of a spindle speed, in thousands of revolutions per minute: 4.2, 5.4, 7.2, 10, 15 or 20.
    static _ERROR_CODE RoundRPM(std::uint64_t rpm, float& speed_class);

    /// Whether a vendor text, or a two-byte vendor id with its low byte first, is that of a virtual machine's disk.
    static bool IsVirtualDisk(const std::string& vendor);
};

}  // namespace PI
