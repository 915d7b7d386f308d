// One command for each request that the plug-in serves.
#pragma once

#include <iosfwd>

#include "plugin.h"
#include "text.h"

namespace host {

/// Runs the command that the first word names. Throws an Error when it fails.
void RunCommand(Plugin& plugin, const Words& words, std::ostream& out);

/// Runs one command a line. It stops at the first that fails, since the later ones may count on it.
void RunScript(Plugin& plugin, std::istream& script, std::ostream& out);

/// The commands with their arguments, for --help.
std::string CommandHelp();

}  // namespace host
