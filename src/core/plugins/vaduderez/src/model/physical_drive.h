#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/model_object.h"

namespace ESXI_Vaduderez {

/// A disk, or the place of one that is configured but missing.
class CVizirAzidodaZeviPhysicalDrive : public Device {
public:
    /// The drive's model text, and the two parts that it is split into.
    struct Model {
        std::string m_Text;
        std::string m_Product;
        std::string m_Vendor;
    };

    CVizirAzidodaZeviPhysicalDrive() { m_Number = 0; }

    PI::_ERROR_CODE Scan();
    /// Works out the remaining life from m_PowerOnHours and m_Utilization. `now` is in milliseconds since the epoch.
    void EstimateLifetime(std::uint64_t now);

    /// The nearest usual speed, in thousands of revolutions per minute. Nothing for a drive that does not spin.
    std::optional<float> SpeedClass() const;

    /// Whether it stands by as a spare. One that has taken over does not.
    bool IsSpare() const
    {
        return m_Status == PI::VAL_DEDICATED_HOTSPARE || m_Status == PI::VAL_DEDICATED_HOTSPARE_SMART ||
               m_Status == PI::VAL_AUTO_REPLACE_HOTSPARE || m_Status == PI::VAL_AUTO_REPLACE_HOTSPARE_SMART;
    }

    // Set by the topology scan
    PI::_PROPERTY_VALUE m_Configurability = PI::VAL_CAN_BE_CONFIGURED;
    bool m_IsDataDrive = false;
    std::uint16_t m_ArrayNumber = kInvalidArrayNumber;  ///< Not for a spare.
    std::string m_ArrayName;
    std::int32_t m_LogicalDriveNumber = PI::kNotAssigned;       ///< The last logical drive of its array.
    std::vector<std::uint64_t> m_SpareOfArrays;                 ///< Array numbers.
    std::uint16_t m_EnclosureNumber = kInvalidEnclosureNumber;  ///< The enclosure's m_Number.
    std::uint64_t m_UsedSizeMB = 0;
    bool m_LEDLit = false;
    PI::_ICON_ID m_StatusIcon = PI::ICON_DRIVE_OK_NO;

    // Identity
    std::string m_UniqueVolumeID;
    Model m_Model;
    std::string m_SerialNumber;
    std::string m_FirmwareVersion;
    std::string m_MinFirmwareVersion;
    std::string m_WWID;
    std::uint8_t m_BootPriority = 0;

    // Place
    std::int32_t m_ConnectorIndex = 0;       ///< Of the active path, or kInvalidConnectorIndex.
    std::uint16_t m_PortConnectorIndex = 0;  ///< The same.
    std::string m_LocationText;              ///< "connector:box:bay".
    std::uint32_t m_Bay = 0;

    // Kind and size
    PI::_PROPERTY_VALUE m_InterfaceType = kNoValue;
    PI::_PROPERTY_VALUE m_MediaType = kNoValue;
    SA_PHYSICAL_DRIVE_USAGE m_Usage{};
    PI::_PROPERTY_VALUE m_UsageValue = kNoValue;
    std::uint64_t m_SizeMB = 0;
    std::uint64_t m_ConfigurableSizeMB = 0;
    std::uint32_t m_RPM = 0;
    std::array<std::uint8_t, 3> m_LinkRateCodes{};  ///< The kind of link, its negotiated rate and its highest.
    std::uint32_t m_NegotiatedSpeed = 0;            ///< MB/s, like the next.
    std::uint32_t m_TransferSpeed = 0;
    std::vector<PI::_PROPERTY_VALUE> m_Flags;
    bool m_HasFlag3 = false;  ///< The drive supports SMART.

    // Condition
    std::uint32_t m_StatusInfo = 0;  ///< See pd_status.
    PI::_PROPERTY_VALUE m_Status = kNoValue;
    PI::_PROPERTY_VALUE m_AdditionalStatus = kNoValue;
    PI::_PROPERTY_VALUE m_Activity = kNoValue;
    bool m_Usable = false;
    bool m_PredictiveFailure = false;
    SA_HEALTH m_Health{};
    PI::_PROPERTY_VALUE m_HealthValue = kNoValue;
    std::uint8_t m_Temperature = 0;   ///< Degrees Celsius.
    std::uint8_t m_Temperature2 = 0;  ///< The highest it has been.

    // Wear, of a solid-state drive only
    std::uint16_t m_PowerOnHours = 0;
    std::uint16_t m_Utilization = 0;  ///< Per cent of the rated endurance.
    std::uint64_t m_RemainingDays = 0;
    std::uint64_t m_RemainingHours = 0;
    std::string m_EstimatedEndOfLife;

    // Erasing and encryption
    std::uint32_t m_EraseInfo = 0;  ///< See erase_info.
    PI::_PROPERTY_VALUE m_EraseStatus = kNoValue;
    PI::_PROPERTY_VALUE m_ErasePattern = kNoValue;
    std::uint32_t m_EraseProgress = 0;
    std::uint64_t m_EncryptionInfo = 0;  ///< pd_encryption bits.
    bool m_Secured = false;
    bool m_SED = false;
};

}  // namespace ESXI_Vaduderez
