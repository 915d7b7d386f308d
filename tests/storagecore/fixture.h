#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "storagecore/cda.h"
#include "storc_common/enumerate.h"
#include "support/debug_log.h"
#include "support/failing_allocation.h"
#include "support/simulated_machine.h"
#include "syscore/descriptor_list.h"
#include "syscore/syscore.h"

/// A controller data area on a simulated controller. A test builds its controller and calls Open.
class StorageCoreTest : public support::SimulatedMachineTest {
    std::unique_ptr<std::byte[]> block_ = std::make_unique<std::byte[]>(SA_GetCDASize());

protected:
    StorageCoreTest()
    {
        InitializeSysCore();
        InitializeStorageCore();
    }

    ~StorageCoreTest() override
    {
        SA_UnInitializeCDA(cda);
        UnInitializeStorageCore();
        UnInitializeSysCore();
    }

    /// Makes `only` the machine's one controller, sets `cda` up for it and empties the command log.
    void Open(sim::Controller only)
    {
        Install(std::move(only));
        ASSERT_EQ(Initialize(), SA_INITIALIZE_RESULT::kSuccess);
        controller.ClearLog();
    }

    /// Sets `cda` up, anew if need be, for the first controller of the installed machine.
    SA_INITIALIZE_RESULT Initialize()
    {
        SA_UnInitializeCDA(cda);
        const syscore::OwnedDescriptorList found(SC_CreateControllerDescriptorList());
        return SA_InitializeCDA(cda, found.empty() ? nullptr : *found.begin());
    }

    /// Lets the getters see what a test has changed on the controller.
    void Rescan() { ASSERT_EQ(SA_ReInitializeCDA(cda), SA_INITIALIZE_RESULT::kSuccess); }

    /// All that an enumerator gives: `All(SA_EnumerateArrayDataDrives, array)`.
    template <class Enumerator, class... Arguments>
    sim::Numbers All(Enumerator enumerator, Arguments... arguments) const
    {
        constexpr std::size_t kMoreThanAnyHas = 1000;
        sim::Numbers numbers;
        const auto next = [&](std::uint16_t previous) { return Call(enumerator, arguments..., previous); };
        for (const std::uint16_t number : NumberRange(next)) {
            numbers.push_back(number);
            if (numbers.size() == kMoreThanAnyHas) break;
        }
        return numbers;
    }

    /// What a text getter writes into an ample, dirty buffer: `Text(SA_GetPhysicalDriveModel, drive)`.
    template <class Getter, class... Arguments>
    std::string Text(Getter getter, Arguments... arguments) const
    {
        std::string buffer(300, '#');
        Call(getter, arguments..., buffer.data(), buffer.size());
        return buffer.substr(0, buffer.find('\0'));
    }

    CDA* const cda = reinterpret_cast<PCDA>(block_.get());

private:
    /// Converts the arguments, so that a test can write a plain number for a 16-bit one.
    template <class Result, class... Parameters, class... Arguments>
    Result Call(Result (*function)(PCDA, Parameters...), Arguments... arguments) const
    {
        return function(cda, static_cast<Parameters>(arguments)...);
    }
};

/// The same for each kind of controller: `INSTANTIATE_TEST_SUITE_P(, Suite, kBothKinds, KindName)`.
class BothKindsTest : public StorageCoreTest, public ::testing::WithParamInterface<sim::Kind> {
protected:
    static bool IsModern() { return GetParam() == sim::Kind::kModern; }

    static sim::Controller WithDrives(std::size_t drives, const sim::Device& model = sim::Hdd())
    {
        return support::ControllerWithDrives(GetParam(), drives, model);
    }
};

inline const auto kBothKinds = ::testing::Values(sim::Kind::kModern, sim::Kind::kLegacy);

inline std::string KindName(const ::testing::TestParamInfo<sim::Kind>& info)
{
    return info.param == sim::Kind::kModern ? "Modern" : "Legacy";
}
