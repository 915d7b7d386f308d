#pragma once

#include <string_view>

#include "fixture.h"

/// For tests that put literal bytes at literal offsets, so that a wrong field description cannot cancel out.
class LiteralRepliesTest : public StorageCoreTest {
protected:
    using Bmic = sim::Bmic;

    struct Patch {
        std::size_t offset;
        sim::Bytes bytes;
    };
    using Patches = std::vector<Patch>;

    static sim::Bytes Ascii(std::string_view text) { return {text.begin(), text.end()}; }

    /// Four drives, with a RAID 1 on the first two.
    static sim::Controller Configured(sim::Kind kind)
    {
        sim::Controller built = support::ControllerWithDrives(kind, 4);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1});
        return built;
    }

    /// Patches the replies to one more command, and rescans.
    void Also(Bmic command, const Patches& patches, const sim::Match& match = {})
    {
        for (const Patch& patch : patches) controller.Overwrite(command, patch.offset, patch.bytes, match);
        Rescan();
    }

    /// The same in place of all earlier patches and faults.
    void Reply(Bmic command, const Patches& patches, const sim::Match& match = {})
    {
        controller.Heal();
        Also(command, patches, match);
    }

    /// Clears the feature pages but for these bytes of the feature-page area, and rescans.
    void OnlyFeatures(const Patches& patches)
    {
        controller.Edit([&](sim::Controller& state) {
            state.settings.features.clear();
            for (const Patch& patch : patches) state.settings.features.view().sub(patch.offset).assign(patch.bytes);
        });
        Rescan();
    }

    /// From now on the controller refuses the command, and nothing that it answered before is left.
    void Refuse(Bmic command)
    {
        controller.Fail(command);
        SA_ReInitializeCDA(cda);
    }
};
