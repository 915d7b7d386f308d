// The record in which a caller stages the controller's settings for self-encrypting drives.
#pragma once

#include "storc_common/flag_set.h"
#include "storc_sed_encryption/common.h"

/// Always terminated.
using SedTextBuffer = std::array<char, wire::kLongestSedText + 1>;

enum class SedChange : std::uint32_t {
    kMode = 0x1,
    kMasterKey = 0x2,
    kIdentifier = 0x4,
    kAdapterPassword = 0x8,
    kAdapterPasswordState = 0x10,
};

struct SedSettings {
    SA_SED_MODE mode = SA_SED_MODE::kUnavailable;
    SedTextBuffer master_key_id{};
    bool uses_adapter_password = false;
};

struct SA_CONTROLLER_SED_INFO {
    PCDA cda = nullptr;
    FlagSet<SedChange> flags;
    SedTextBuffer new_master_key{};  ///< Each is empty unless its change is staged.
    SedTextBuffer new_adapter_password{};
    std::uint64_t status = 0;  ///< As it was when the record was made.
    SedSettings current;
    SedSettings pending;
};
