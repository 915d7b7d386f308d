#pragma once

#include <string>

#include "vekx/export.h"

namespace VEKX {

/// Information on the operating system. On this platform it gathers none: every getter succeeds and gives nothing back.
class VEKX_API COSInfo_Lx {
public:
    COSInfo_Lx();

    bool GetOSVendor(std::string vendor);
    bool GetOSProduct(std::string product);
    bool GetOSEdition(std::string edition);
    bool GetOSVersion(std::string version);
    bool GetOSServicePack(std::string service_pack);
    bool GetOSBuildNumber(std::string build_number);
    bool GetOSFeatures(std::string features);
    bool GetProcessorArchitecture(std::string architecture);
    bool GetKernelVersion(unsigned int major, unsigned int minor);

    std::string m_Vendor;
    std::string m_Product;
    std::string m_Edition;
    std::string m_Version;
    std::string m_ServicePack;
    std::string m_BuildNumber;
};

}  // namespace VEKX
