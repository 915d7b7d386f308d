#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pi/event.h"
#include "pi/export.h"
#include "pi/ids.h"
#include "pi/lifetime.h"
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

    // Lifetime of solid-state drives

    /// The first row of sataLifeTimeProps that matches the model, without regard to case, or null.
    static const LifeTimeProp* findLifeTimeProp(const std::string& model);

    /// The hours that a drive has left of a life of five years, at least 1, from the figures of a CSmartValues. The
    /// bytes written count only while no wear shows. False, with all bits of `hours_left` set, for an unused drive.
    static bool ComputeRemainingLifeTime(std::uint64_t power_on_hours, std::uint64_t bytes_written,
                                         std::uint32_t percentage_used, std::uint64_t rated_terabytes,
                                         std::uint64_t& hours_left);

    // SCSI sense data. The texts are the standard's names, in lower case.

    /// Only the low four bits of `key` count, so it always succeeds.
    static _ERROR_CODE TranslateSenseKey(std::uint8_t key, std::string& text, _SEVERITY& severity);

    /// An unassigned or vendor-specific code gives an empty text and ERR_GENERAL.
    static _ERROR_CODE TranslateSenseASC(std::uint8_t asc, std::uint8_t ascq, std::string& text);

    // Texts and values

    /// Copies a text without its blanks and without the characters #()./:<=>. Always succeeds.
    static _ERROR_CODE GenXMLNodeConformantString(const std::string& source, std::string& target);

    /// Whether `text` is the label's catalog text, without regard to case. With `conform`, the catalog text first
    /// passes through GenXMLNodeConformantString.
    static bool MatchNLS(const std::string& text, std::int32_t label_id, bool conform);

    static bool IsAdapterType(_OBJECT_TYPE type);

    /// Scales by steps of 1024 to the largest unit, up to petabytes, in which the value is at least 1. Always true.
    static bool ConvertBytesToOtherUnit(std::uint64_t bytes, float& value, _UNITS& unit);

    /// Asks for 8 to 32 bytes with a capital, a small letter, a digit and a punctuation mark of ASCII among them.
    static bool ValidatePasswordStrength(const std::string& password);

    /// Percent-encodes all but letters, digits, blanks and ()-.:_~, and drops the bytes 0x01, 0x16, 0xBE and 0xEE.
    static std::string stringurlencode(const std::string& text);

    /// The bytes from index `first` to before `end` as one line: "00 1F A0". Always true.
    static bool HexDump(std::string& text, const std::uint8_t* bytes, std::uint64_t first, std::uint64_t end);

    /// Whether two drives may share a logical drive. The flags say what may differ: the types of two hard disks, those
    /// of two SSDs, the media (VAL_HDD, VAL_SSD), and a trait of the caller's choice. The first three set without the
    /// fourth allow nothing. A second drive whose type or media is 0 always fits.
    static _ERROR_CODE ValidatePhysicalDriveCombination(bool mix_hdd_types, bool mix_ssd_types, bool mix_media,
                                                        bool mix_traits, std::int32_t first_type,
                                                        std::int32_t first_media, bool first_trait,
                                                        std::int32_t second_type, std::int32_t second_media,
                                                        bool second_trait);
};

}  // namespace PI
