#include "pi/plugin_helper.h"

namespace PI {

void CPluginHelper::GenerateCProperty(const _PROPERTY_DESCRIPTION& description, CProperty& property)
{
    property.m_ID = description.m_ID;
    property.m_SecondID = description.m_ID;
    property.m_HelpID = description.m_HelpID;
    property.m_DescValue1 = description.m_DescValue1;
    property.m_DescValue2 = description.m_DescValue2;
    property.m_DescValue3 = description.m_DescValue3;
    property.m_Type = description.m_Type;
    property.m_Unit = description.m_Unit;
    property.m_DescFlag = description.m_DescFlag;
    property.m_Settable = description.m_Settable;
}

}  // namespace PI
