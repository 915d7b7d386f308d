/*
 * Checks that a JSON file named by an environment variable becomes simulated controllers, and that
 * a faulty one is refused with a message that tells where the mistake is. Load writes the file,
 * installs it and returns the complaint, which is empty for a good file. The tests then send raw
 * reads to see which machine resulted.
 */
#include "sim/machine_file.h"

#include "raw_driver.h"
#include "support/temporary_folder.h"

namespace raw {
namespace {

using testing::HasSubstr;

class MachineFile : public Simulator {
protected:
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests.
    ~MachineFile() override { unsetenv("VMKMGMT_MACHINE"); }

    /// Installs the file, and gives what that wrote to standard error.
    std::string Load(const std::string& controllers)
    {
        // The text lands inside the array as it is, so a caller can pass broken JSON or two
        // controllers with a comma between them.
        const auto path = folder.Write("machine.json", R"({"controllers": [)" + controllers + "]}");
        setenv("VMKMGMT_MACHINE", path.c_str(), 1);
        testing::internal::CaptureStderr();
        sim::InstallFromEnvironment();
        return testing::internal::GetCapturedStderr();
    }

    TemporaryFolder folder;
};

TEST_F(MachineFile, DescribesTheMachine)
{
    ASSERT_EQ(Load(R"({"kind": "modern", "product": "P1",
        "devices": [{"number": 0, "kind": "hdd"}, {"number": 7, "kind": "hdd", "failure": 13}],
        "logical_drives": [{"raid": "1", "drives": [7, 0], "blocks": 8160, "label": "System"}],
        "events": [{"class": 2, "subclass": 4, "detail": 1, "message": "Cache enabled"}]})"),
              "");
    EXPECT_EQ(Read(0x11).Text(208, 3), "P1 ");
    EXPECT_EQ(Read(0x50).Number(74, 4), 8160U);
    EXPECT_EQ(Read(0x10).Text(30, 6), "System");
    // The file marks drive 7, one half of the mirror, as failed, hence 3 instead of 0.
    EXPECT_EQ(Read(0x12).Number(0), 3U);
    EXPECT_EQ(Read(0xD0).Text(74, 13), "Cache enabled");
}

TEST_F(MachineFile, MistakeNamesFileAndKeyAndLeavesNoController)
{
    const std::pair<const char*, const char*> kCases[] = {
        {R"({"kind": "modern",)", "at byte"},
        {R"(7)", "controllers[0]: must be an object"},
        {R"({})", "controllers[0].kind: is missing"},
        {R"({"kind": "new"})", R"(controllers[0].kind: must be one of "modern")"},
        {R"({"kind": "modern", "slots": 1})", "controllers[0].slots: is not a known key"},
        {R"({"kind": "modern"}, {"kind": "modern"})", "controllers[1]: needs a \"number\""},
        {R"({"kind": "legacy", "devices": [{"number": 128, "kind": "hdd"}]})",
         "controllers[0].devices[0].number: must be a whole number from 0 to 127"},
        {R"({"kind": "modern", "logical_drives": [{"raid": "0", "drives": [1]}]})",
         "controllers[0].logical_drives[0]: a member is not a drive"},
    };
    for (const auto& [controllers, complaint] : kCases) {
        EXPECT_THAT(Load(controllers), HasSubstr(std::string("machine.json: ") + complaint));
        // The fixture begins with a working controller here, so a failing read shows that the
        // mistake did not leave the earlier machine in place.
        EXPECT_NE(Read(0x11).driver_status, 0);
    }
}

}  // namespace
}  // namespace raw
