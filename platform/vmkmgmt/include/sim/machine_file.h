#pragma once

#include <stdexcept>
#include <string>

#include "sim/machine.h"

#pragma GCC visibility push(default)
namespace sim {

/// Its text names the file and the key.
class MachineFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a machine from a JSON file, as README.md describes it. Throws MachineFileError.
Machine ReadMachineFile(const std::string& path);

}  // namespace sim
#pragma GCC visibility pop
