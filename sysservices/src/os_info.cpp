#include "vekx/os_info.h"

namespace VEKX {

COSInfo_Lx::COSInfo_Lx() = default;

// NOLINTBEGIN(performance-unnecessary-value-param): the host's interface passes them so
bool COSInfo_Lx::GetOSVendor(std::string) { return true; }
bool COSInfo_Lx::GetOSProduct(std::string) { return true; }
bool COSInfo_Lx::GetOSEdition(std::string) { return true; }
bool COSInfo_Lx::GetOSVersion(std::string) { return true; }
bool COSInfo_Lx::GetOSServicePack(std::string) { return true; }
bool COSInfo_Lx::GetOSBuildNumber(std::string) { return true; }
bool COSInfo_Lx::GetOSFeatures(std::string) { return true; }
bool COSInfo_Lx::GetProcessorArchitecture(std::string) { return true; }
// NOLINTEND(performance-unnecessary-value-param)
bool COSInfo_Lx::GetKernelVersion(unsigned int, unsigned int) { return true; }

}  // namespace VEKX
