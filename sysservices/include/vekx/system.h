#pragma once

#include <string>
#include <vector>

#include "vekx/export.h"

namespace VEKX {

/// Commands and kernel modules. Nothing here keeps state, and any thread may call.
class VEKX_API CSystem {
public:
    /// Runs the command and its arguments as one line of the shell, *unquoted*, and waits for its end. `lines` receives
    /// its standard output without unprintable characters; a line of more than 1,023 bytes comes in pieces.
    /// False only if the shell cannot be started: the command's own failure is not reported.
    static bool ExecuteCommand(const std::string& command, const std::string& arguments,
                               std::vector<std::string>& lines);

    /// The version of a kernel module, or the empty text. `module` is the path of its object file or, if there is no
    /// such file, its name in the running kernel's module list. A compressed module has no version.
    static void GetModuleVersion(const std::string& module, std::string& version);

    /// The same with the module list, and the files it names, in `directory`, which ends in a slash.
    static void GetModuleVersionIn(const std::string& directory, const std::string& module, std::string& version);

    /// Negative, 0 or positive as `first` is lower than `second`, equal or higher. Compares the first `fields` numbers,
    /// or all for 0, between dots and dashes; missing ones count as 0. At a field that is no number, the whole texts
    /// decide, byte by byte.
    static int VersionCompare(const std::string& first, const std::string& second, unsigned long fields);
};

}  // namespace VEKX
