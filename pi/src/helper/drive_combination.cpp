#include "pi/plugin_helper.h"
#include "vek/trace.h"

namespace PI {

_ERROR_CODE CPluginHelper::ValidatePhysicalDriveCombination(bool mix_hdd_types, bool mix_ssd_types, bool mix_media,
                                                            bool mix_traits, std::int32_t first_type,
                                                            std::int32_t first_media, bool first_trait,
                                                            std::int32_t second_type, std::int32_t second_media,
                                                            bool second_trait)
{
    VEKTrace(VEK::kTraceDriveCheck, "ValidatePhysicalDriveCombination: Enter");
    if (second_type == 0 || second_media == 0) return ERR_SUCCESS;
    if (mix_hdd_types && mix_ssd_types && mix_media) {
        if (mix_traits) return ERR_SUCCESS;
        // These three together count only with the fourth.
        mix_hdd_types = mix_ssd_types = mix_media = false;
    }

    const bool same_media = first_media == second_media;
    const bool types_must_match = (!mix_hdd_types && !mix_ssd_types) ||
                                  (!mix_hdd_types && same_media && first_media == VAL_HDD) ||
                                  (!mix_ssd_types && same_media && first_media == VAL_SSD);
    if (types_must_match && first_type != second_type) return ERR_NO_MIX_OF_DIFFERENT_TYPES_IN_LD;
    if (!mix_media && !same_media) return ERR_NO_MIX_OF_DIFFERENT_MEDIA_TYPES_IN_LD;
    if (!mix_traits && first_trait != second_trait) return ERR_NO_MIX_OF_DIFFERENT_TYPES_IN_LD;

    VEKTrace(VEK::kTraceDriveCheck,
             "ValidatePhysicalDriveCombination: Leave OK: same type as other disks in container(s)");
    return ERR_SUCCESS;
}

}  // namespace PI
