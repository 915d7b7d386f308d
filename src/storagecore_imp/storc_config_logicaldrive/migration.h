// What a change of an existing drive's RAID level and one of its strip size both ask for. The caller holds `cda_lock`.
#pragma once

#include "storc_config_array/conditions.h"

/// Why the drive of the array cannot take the shape of `wanted`, as the check's own code; else its kAllowed.
template <class Answer>
Answer CheckNewShape(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& wanted)
{
    constexpr TransformationRefusals<Answer> kRefusals{.memory = Answer::kStripeTooLarge,
                                                       .backup_power = Answer::kNoBackupPower,
                                                       .stripe = Answer::kStripeTooLarge,
                                                       .other = Answer::kCannotTransform};

    if (array.flags.Has(ArrayFlag::kSplitMirror, ArrayFlag::kLuCache)) return Answer::kWrongArrayType;
    if (array.flags.Has(ArrayFlag::kHasNewLogicalDrive)) return Answer::kHoldsNewLogicalDrive;
    if (!AcceptsTransformation(cda, array) || !IsSizable(wanted)) return Answer::kCannotTransform;
    if (!IsControllerOk(cda)) return Answer::kControllerNotReady;
    if (IsCacheUnusable(cda)) return Answer::kCacheNotUsable;

    const ArrayLayout plan = PlanReshaping(StagedLayout(cda, array), wanted);
    if (!plan.Fits()) return Answer::kNoRoom;
    if (const auto refusal = RefusePlan(cda, plan, kRefusals)) return *refusal;
    return IsQueueFull(cda, plan.FurtherTransformations()) ? Answer::kQueueFull : Answer::kAllowed;
}
