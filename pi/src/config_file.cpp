#include "pi/config_file.h"

namespace PI {

using std::string;

void CConfigFile::SetFileName(const string&) {}

_ERROR_CODE CConfigFile::ReadKeyValue(const string&, string&, int, int) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::ReadKeyValue(const string&, string&, const string&) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::ReadSectionKeyValue(const string&, const string&, string&) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::ReadKeyValueList(std::vector<CConfigValue>&) { return ERR_SUCCESS; }

_ERROR_CODE CConfigFile::WriteKeyValue(const string&, const string&, int, int) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::WriteKeyValue(const string&, const string&, const string&) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::WriteSectionKeyValue(const string&, const string&, const string&) { return ERR_SUCCESS; }
_ERROR_CODE CConfigFile::WriteKeyValueList(const std::vector<CConfigValue>&) { return ERR_SUCCESS; }

}  // namespace PI
