#pragma once

#include <string>
#include <vector>

#include "pi/export.h"
#include "pi/ids.h"

namespace PI {

/// One setting in the list operations of CConfigFile.
struct CConfigValue {
    std::string m_Key;
    std::string m_Value;
};

/// The interface through which a plug-in reads and writes its settings.
///
/// On this platform there is no file behind it. Every call succeeds, a read leaves its output as it was passed, and a
/// write stores nothing. So pass a read an empty text, and keep your default when that does not convert.
class PI_API CConfigFile {
public:
    void SetFileName(const std::string& name);

    /// Pass -1 for both numbers when the setting belongs to the plug-in as a whole.
    _ERROR_CODE ReadKeyValue(const std::string& key, std::string& value, int scope, int subscope);
    _ERROR_CODE ReadKeyValue(const std::string& key, std::string& value, const std::string& scope);
    _ERROR_CODE ReadSectionKeyValue(const std::string& section, const std::string& key, std::string& value);
    _ERROR_CODE ReadKeyValueList(std::vector<CConfigValue>& values);

    _ERROR_CODE WriteKeyValue(const std::string& key, const std::string& value, int scope, int subscope);
    _ERROR_CODE WriteKeyValue(const std::string& key, const std::string& value, const std::string& scope);
    _ERROR_CODE WriteSectionKeyValue(const std::string& section, const std::string& key, const std::string& value);
    _ERROR_CODE WriteKeyValueList(const std::vector<CConfigValue>& values);
};

}  // namespace PI
