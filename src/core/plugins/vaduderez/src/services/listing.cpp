#include "services/listing.h"

#include "pi/plugin_helper.h"

namespace ESXI_Vaduderez {

using namespace PI;

CProperty Describe(_PROPERTY_ID id, _HELP_ID help, const Presentation& presentation)
{
    CProperty property;
    CPluginHelper::GenerateCProperty({.m_ID = id,
                                      .m_HelpID = static_cast<std::uint32_t>(help),
                                      .m_DescValue3 = presentation.display,
                                      .m_Unit = presentation.unit,
                                      .m_DescFlag = !presentation.changing,
                                      .m_Settable = presentation.settable},
                                     property);
    if (presentation.title != PROP_UNDEFINED) property.m_SecondID = presentation.title;
    return property;
}

bool ShowChoice(CProperty& property, _PROPERTY_VALUE value, std::span<const _PROPERTY_VALUE> choices, _ICON_ID icon)
{
    property.SetValue(value, std::vector<std::int32_t>(choices.begin(), choices.end()));
    property.m_AuxValue = icon;
    return true;
}

bool ShowPercentage(CProperty& property, std::int32_t percent)
{
    constexpr std::int32_t kWhole = 100;
    constexpr std::uint32_t kStep = 1;
    property.SetValue(percent, 0, kWhole, kStep);
    return true;
}

}  // namespace ESXI_Vaduderez
