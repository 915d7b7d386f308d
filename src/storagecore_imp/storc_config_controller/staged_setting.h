// The getter and the change of a setting that is one field of the editable configuration.
#pragma once

#include "storagecore/editable_settings.h"
#include "storc_config_controller/editable.h"

inline constexpr std::uint8_t kMaxPercent = 100;

template <class Value>
Value StagedOr(PCDA cda, Value EditableState::*field, std::type_identity_t<Value> unavailable)
{
    const CdaLock lock(cda);
    const auto* configuration = FindEditableConfiguration(cda);
    return configuration ? configuration->*field : unavailable;
}

/// `write` names the buffer that the commit then has to write.
template <class Check, class Value>
bool Stage(const char* function, const Check& check, PCDA cda, Value EditableState::*field, Value value,
           ConfigurationFlag write)
{
    const StagedChange change(function, check, cda, value);
    if (!change) return false;
    (*change).*field = value;
    change->flags.Set(write);
    return true;
}

/// The check of a setting from 0 to `highest` that every controller has, and keeps on its logical drives.
template <class Value>
SA_CAN_CHANGE_SETTING CanChangeSetting(PCDA cda, Value EditableState::*field, Value value, Value highest)
{
    using enum SA_CAN_CHANGE_SETTING;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (value > highest) return kOutOfRange;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    return value == staged->*field ? kUnchanged : kAllowed;
}
