// raid-host as a process. Every run loads, starts, stops and unloads the plug-in, and under the sanitizers a leak shows
// on standard error, which each test looks at.

#include <gmock/gmock.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include "support/temporary_folder.h"

namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

struct Outcome {
    int status;
    std::string out;
    std::string errors;
};

// On the default machine, adapter 1 has the available disks 8 and 9. Adapter 11 has the arrays 16 and 17, the latter on
// 21 to 23 with the spare 24, and the available hard disks 25 to 27.
class RaidHost : public testing::Test {
protected:
    /// `arguments` passes through the shell.
    Outcome Run(const std::string& arguments, const std::string& input = "")
    {
        // The file becomes standard input, so by default a host that reads commands meets the end
        // at once. As a regular file it also serves the case `--trace=in/traces`, since no folder
        // can be made beneath it.
        folder.Write("in", input);
        // An empty `machine` unsets the variable rather than leaving it alone: a value inherited
        // from the environment would replace the default machine and shift the IDs that the tests
        // rely on.
        const std::string machine_setting =
            machine.empty() ? "unset VMKMGMT_MACHINE" : "export VMKMGMT_MACHINE='" + machine + "'";
        // The shell applies redirections from left to right, so they stand before `arguments`: a
        // `>/dev/full` given there overrides `>out`, which then stays empty as Failure expects.
        // The change of folder lets relative names such as `traces` land in the temporary folder.
        const int status = std::system((machine_setting + "; cd '" + folder.Path().string() +
                                        "' && '" RAID_HOST "' <in >out 2>errors " + arguments)
                                           .c_str());
        // A status of -1 means that the shell did not exit normally, and it matches none of the
        // expected codes.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("out"), folder.Read("errors")};
    }

    std::string Output(const std::string& arguments, const std::string& input = "")
    {
        const Outcome outcome = Run(arguments, input);
        // An ASSERT_ macro cannot be used in a function that returns a value, so a failed run is
        // reported and its output still reaches the caller's matchers.
        EXPECT_EQ(outcome.status, 0) << arguments << input;
        EXPECT_EQ(outcome.errors, "");
        return outcome.out;
    }

    // With "-" the host takes its commands from standard input, one on each line and all in one
    // process, so a later line sees the changes of an earlier one.
    std::string Script(const std::string& lines) { return Output("-", lines); }

    /// The one line of a command that fails.
    std::string Failure(const std::string& arguments)
    {
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_EQ(outcome.out, "") << arguments;
        // Exactly one line break, so a usage text or a sanitizer's report after the message fails
        // the test too.
        EXPECT_EQ(std::ranges::count(outcome.errors, '\n'), 1) << outcome.errors;
        return outcome.errors;
    }

    TemporaryFolder folder;
    // Path of the machine file for the next Run; empty means the default machine.
    std::string machine;
};

TEST_F(RaidHost, ShowsAnAlignedTreeByDefault)
{
    // IDs go by level, not by row: both ports and the array are numbered before the disks. The
    // array counts both disks, 2 * 558.9 GB = 1117.8 GB, shown as 1.1 TB, while the mirror on it
    // offers the 558.9 GB of one.
    machine = folder.Write("machine.json", R"({"controllers": [{"kind": "legacy", "battery": "none",
        "devices": [{"number": 0, "kind": "hdd"}, {"number": 1, "kind": "hdd"}, {"number": 2, "kind": "ssd"}],
        "logical_drives": [{"raid": "1", "drives": [0, 1], "label": "Boot"}]}]})");
    EXPECT_EQ(Output(""),
              "ID  NAME                         KIND         STATUS           SIZE  ARRAY\n"
              " 0  VizirAzidodaZevi-Plugin      Plugin\n"
              " 1  SIMULA P1100-8i (0)          SAS adapter  OK\n"
              " 2  ├─ SAS Port 0                SAS port\n"
              " 5  │  ├─ SIMULA HDD600S10K (1)  SAS HDD      Operational  558.9 GB  Array_A (0:0)\n"
              " 6  │  ├─ SIMULA HDD600S10K (2)  SAS HDD      Operational  558.9 GB  Array_A (0:0)\n"
              " 7  │  └─ ATA SSD480A (3)        SATA SSD     Available    447.1 GB\n"
              " 3  ├─ SAS Port 1                SAS port\n"
              " 4  ├─ Array_A (0:0)             Array        Operational    1.1 TB\n"
              " 8  └─ Boot                      RAID-1       Operational  558.9 GB  Array_A (0:0)\n");
}

TEST_F(RaidHost, JsonIsTheDocumentAloneEvenWhileTracing)
{
    rapidjson::Document document;
    // Parse reports an error for anything but blanks around the one JSON value, so a trace line on
    // standard output fails here. The assertion also keeps Size from being called on a document
    // that did not parse.
    ASSERT_FALSE(document.Parse(Output("--trace=traces json")).HasParseError());
    EXPECT_EQ(document.Size(), 2U);
    // Without this the test would also pass if tracing had never been switched on.
    EXPECT_FALSE(std::filesystem::is_empty(folder.Path() / "traces"));
}

TEST_F(RaidHost, HelpNeedsNoPlugin)
{
    // The plug-in named here cannot be loaded, so success shows that the help is printed without
    // it.
    EXPECT_THAT(Output("--plugin nothing --help"), HasSubstr("set OBJECT PROPERTY"));
}

TEST_F(RaidHost, AMachineWithoutControllersIsSaidToHaveNone)
{
    machine = folder.Write("machine.json", R"({"controllers": []})");
    EXPECT_THAT(Failure(""), EndsWith("NO_SUPPORTED_HARDWARE (20001): No supported hardware found.\n"));
}

TEST_F(RaidHost, EachMistakeGetsOneClearLine)
{
    const std::string create = "execute 11 create-logical-drive ";
    // 256 is the first number above the range, and 17 is an array where a disk is due. `medium` is
    // one of the listed choices and `9000GB` is a whole number, so both pass the checks of form
    // and come back with an error code instead.
    const std::pair<std::string, std::string> cases[] = {
        {"--plugin missing.so", "cannot load the plug-in: "},
        {"--plugin '" NOT_A_PLUGIN "'", "undefined symbol: createIf"},
        {"--trace=in/traces", "cannot write traces to in/traces"},
        {"json >/dev/full", "cannot write to standard output"},
        {"explode", "there is no command \"explode\""},
        {"set 1 NAME", "usage: set OBJECT PROPERTY VALUE"},
        {"properties 999", "there is no object \"999\""},
        {"properties FBU", "use one of the IDs 2, 12"},
        {"set 1 COLOUR red", "has no property \"COLOUR\""},
        {"set 1 VENDOR me", "VENDOR cannot be set"},
        {"set 1 REBUILD_PRIORITY urgent", "is not one of LOW|HIGH|MEDIUM|MEDIUM_HIGH"},
        {"set 0 POLL_INTERVAL 256", "is not a number from 2 to 255"},
        {"set 1 REBUILD_PRIORITY medium", "COMMAND_ERROR (20003): Vendor API call failed."},
        {"execute 1 DELETE", "has no operation \"DELETE\""},
        {"check 25 STOP_LOCATE_DEVICE", "is not possible: GENERAL (20000)"},
        {create + "level=RAID5", "needs drives=DISK,..."},
        {create + "drives=25 level=RAID0 sise=1GB", "has no parameter \"sise\""},
        {create + "drives=25 level=RAID0 level=RAID1", "\"level\" is given twice"},
        {create + "drives=25,25 level=RAID1", "is named twice"},
        {create + "drives=25,17 level=RAID1", "is not of the kind \"Disk\""},
        {create + "drives=25 level=RAID0 size=1.5GB", "is not a whole number above 0"},
        {create + "drives=25 level=RAID0 size=0GB", "is not a whole number above 0"},
        {create + "drives=25 level=RAID0 size=9000GB", "INVALID_SIZE (20085): Invalid size."},
    };
    for (const auto& [arguments, message] : cases) EXPECT_THAT(Failure(arguments), HasSubstr(message));
}

TEST_F(RaidHost, ADiskOfAnotherAdapterIsNeverPassedOnByItsNumber)
{
    // 21 and 22 have the numbers that 8 and 9 have on the first adapter.
    const std::string add = "execute 5 ADD_DISK drives=21,22";
    const auto refusal = HasSubstr("(ID 21) is not on \"SIMULA P1100-8i (0)\"");
    EXPECT_THAT(Failure(add), refusal);
    // The second attempt follows a scan of both adapters in the same process, so the refusal must
    // hold for a rescanned configuration too. It uses Run because Failure takes no input.
    EXPECT_THAT(Run("-", "execute 1 SCAN_CONFIGURATION\nexecute 11 SCAN_CONFIGURATION\n" + add).errors, refusal);
}

TEST_F(RaidHost, AScriptStopsAtItsFirstFailure)
{
    const Outcome outcome = Run("-", "# A comment\n\ncheck Boot DELETE # and another\nproperties 'Boot\nevents\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "DELETE on \"Boot\" (ID 10) is possible.\n");
    EXPECT_EQ(outcome.errors, "raid-host: line 4: a quotation mark is not closed\n");
}

TEST_F(RaidHost, PropertiesComeWithTextsUnitsAndChoicesForEveryKindOfObject)
{
    // Objects can be given by full hexadecimal ID, short ID or name. A dot in the pattern stands
    // for the `|` between choices, which a regular expression would read as an alternative. No
    // question mark may turn up in any of the eight listings.
    EXPECT_THAT(Script("properties 0x013B000000000000\nproperties 11\nproperties 12\nproperties 13\nproperties 17\n"
                       "properties 18\nproperties 24\nproperties Datastore"),
                AllOf(ContainsRegex("POLL_INTERVAL +Poll interval +30 s +2 to 255\n"),
                      ContainsRegex("EXPAND_PRIORITY +Expand priority +Medium +LOW.MEDIUM.HIGH\n"),
                      ContainsRegex("VOLTAGE +Voltage +[0-9.]+ V\n"), ContainsRegex("EXTERNAL_CONNECTOR .* No\n"),
                      ContainsRegex("RAID_LEVEL +RAID level +RAID-5\n"), Not(HasSubstr("?"))));
}

TEST_F(RaidHost, TheNextCommandSeesASetting)
{
    // Names and choices are accepted in lower case, with a hyphen or a blank for the underscore.
    // Within quotation marks `#` belongs to the value and starts no comment. The last line has to
    // use the new name of Boot.
    EXPECT_THAT(Script("set 11 rebuild-priority 'medium high'\nset 11 PARALLEL_SURFACE_SCAN_CURR_COUNT 3\n"
                       "set 0 POLL_INTERVAL 7\nset Boot NAME \"My #1 disk\"\n"
                       "properties 11\nproperties 0\nproperties 'My #1 disk'"),
                AllOf(ContainsRegex("Rebuild priority +Medium high"), ContainsRegex("surface scan count +3 "),
                      ContainsRegex("Poll interval +7 s"), ContainsRegex("Name +My #1 disk")));
}

TEST_F(RaidHost, TheExampleCreatesShowsAndDeletesARaid5)
{
    const std::string example =
        (std::ostringstream() << std::ifstream(EXAMPLES "/create-and-delete.txt").rdbuf()).str();
    // The example deletes what it creates, so the topology at its end must equal that of a fresh
    // process. If the example could not be read, `topology` would run alone and the pattern for
    // Scratch would fail.
    EXPECT_THAT(Script(example + "topology"), AllOf(ContainsRegex("Scratch +RAID-5 +Operational.* 500.0 GB +Array_C"),
                                                    EndsWith("\n" + Output("topology"))));
}

TEST_F(RaidHost, TheExampleMachinesEventIsHandedOverOnce)
{
    machine = EXAMPLES "/machine.json";
    // One process asks twice: the first answer holds the event, and the second must say that none
    // is left.
    EXPECT_THAT(Script("events\nevents"),
                AllOf(ContainsRegex("[0-9]{2}:[0-9]{2}:[0-9]{2} +INFORMATION +Adapter .*SMART.*Port=CN0 Box=1 Bay=4\n"),
                      EndsWith("\n\nNo events are waiting.\n")));
}

TEST_F(RaidHost, AnEventNamesEveryStateALogicalDriveCanChangeTo)
{
    // The machine file puts the RAID 5 on disks 7 to 9 in a state, and a write on it logs that state. Disks 10 to 12
    // are free. A rapid parity initialization follows from a creation, and no write is taken while one is queued.
    const std::string rename = "set Scratch NAME Other";
    const std::string spare = "execute 10 CREATE_ARRAY_HOTSPARE array=6";
    // Status 0 occurs twice, once with a rename and once with the creation that leads to
    // RPI_IN_PROGRESS. Status 200 is expected as UNKNOWN.
    const struct {
        int status;
        std::string write;
        std::string name;
    } states[] = {
        {0, rename, "OK"},
        {1, rename, "FAILED"},
        {2, rename, "NOT_CONFIGURED"},
        {3, rename, "DEGRADED"},
        {4, rename, "READY_FOR_REBUILD"},
        {5, rename, "REBUILDING"},
        {6, spare, "WRONG_DRIVE_REPLACED"},
        {7, spare, "DRIVE_IMPROPERLY_CONNECTED"},
        {8, rename, "HARDWARE_IS_OVERHEATING"},
        {9, rename, "HARDWARE_HAS_OVERHEATING"},
        {10, rename, "TRANSFORMING"},
        {11, rename, "NOT_AVAILABLE"},
        {12, rename, "QUEUED_FOR_TRANSFORMATION"},
        {13, rename, "DISABLED_FROM_SCSI_ID_CONFLICT"},
        {14, rename, "EJECTED"},
        {15, rename, "ERASING"},
        {16, rename, "NOT_USED"},
        {17, rename, "READY_TO_PERFORM_PREDICTIVE_SPARE_REBUILD"},
        {0, "execute 1 CREATE_LOGICAL_DRIVE drives=10,11,12 level=RAID5 parity-init=RAPID", "RPI_IN_PROGRESS"},
        {20, rename, "ENCRYPTION_VOLUME_WITHOUT_KEY"},
        {21, rename, "VOLUME_REJECTED_IN_ENCRYPTING_MODE"},
        {22, rename, "ENCRYPTION_MIGRATION"},
        {23, rename, "ENCRYPTED_VOLUME_REKEYING"},
        {24, rename, "ENCRYPTED_VOLUME_ENCRYPTION_OFF"},
        {25, rename, "VOLUME_ENCODE_REQUEST"},
        {26, rename, "ENCRYPTED_VOLUME_REKEY_REQUESTED"},
        {27, rename, "NOT_SUPPORTED"},
        {28, rename, "NEEDS_ATTENTION"},
        {29, rename, "NEEDS_ATTENTION_TOO"},
        {30, rename, "SED_FAILED"},
        {31, rename, "OFFLINE"},
        {200, rename, "UNKNOWN"},
    };
    for (const auto& [status, write, name] : states) {
        // The file is written anew for each state and read by a new process, so no state carries
        // over to the next.
        machine = folder.Write("machine.json", R"({"controllers": [{"kind": "modern", "devices": [)"
                                               R"({"number": 0, "kind": "hdd"}, {"number": 1, "kind": "hdd"},)"
                                               R"({"number": 2, "kind": "hdd"}, {"number": 3, "kind": "hdd"},)"
                                               R"({"number": 4, "kind": "hdd"}, {"number": 5, "kind": "hdd"}],)"
                                               R"("logical_drives": [{"raid": "5", "drives": [0, 1, 2],)"
                                               R"("label": "Scratch", "status": )" +
                                                   std::to_string(status) + "}]}]}");
        // Logical drive 0 is the one in the file, and 1 is the one that the creation adds. The `$`
        // demands that the state change comes last, whatever was logged before it.
        EXPECT_THAT(Script(write + "\nevents"), ContainsRegex("State change on logical drive [01] to " + name + "\n$"))
            << status;
    }
}

TEST_F(RaidHost, EveryOperationCanBeDrivenAndShowsItsResult)
{
    // Each script has a process of its own, so a case may use up disks that another needs. A
    // command that changes something is followed by `topology` or `properties`, which must show
    // the change. In the patterns `[^\n]*` keeps a match within one row, while `.*` may cross
    // rows, and a lone dot can stand for a bracket or a `|`.
    const std::pair<std::string, std::string> cases[] = {
        {"operations 25", "CREATE_ARRAY_HOTSPARE .* array=ARRAY\n +.type=DEDICATED"},
        {"execute 11 GET_RAID_LEVEL_INFORMATION drives=25,26,27", "RAID5 +3 to [0-9]+ +[0-9]+ MB +1.1 TB"},
        {"execute 11 GET_RAID_LEVEL_INFORMATION array=16", "RAID1 +2 to 2 +[0-9]+ MB +458.9 GB"},
        {"execute 1 GET_RAID_MIGRATION_INFORMATION", "\nRAID5 +RAID0.RAID1.RAID5"},
        {"execute System GET_LOGICAL_DRIVE_CONFIGURATION", "ARRAY\n19 [^\n]*\n20 [^\n]*\n$"},
        {"execute 17 COLLECTION_FOR_ADD_REM_PD_ARRAY", "add .at most 3.:\n[^\n]*\n25 .*remove .at most 0.: none"},
        {"execute 25 GET_COLLECTION_FOR_ARRAY_HOTSPARE", "dedicated spare:\n[^\n]*\n16 [^\n]*\n17 "},
        {"execute 11 CREATE_LOGICAL_DRIVE drives=28,29 level=raid-1 strip=64K parity-init=default ssd-opo=disabled\n"
         "properties LogicalDrive_2",
         "RAID-1\nSTRIPESIZE +Stripe size +64 KB"},
        {"execute System MIGRATE_LOGICAL_DRIVE level=RAID0\ntopology", "System [^\n]*Migrating, 0 %"},
        {"execute System START_OCE\ntopology", "System [^\n]*558.9 GB"},
        {"execute 17 ADD_DISK drives=26\ntopology", "\n26 [^\n]*Array_B"},
        {"execute 25 CREATE_ARRAY_HOTSPARE array=17\ntopology", "\n25 [^\n]*Dedicated hot spare[^\n]*Array_B"},
        {"execute 25 CREATE_ARRAY_HOTSPARE array=16 type=autoreplace\ntopology", "\n25 [^\n]*Auto[^\n]*Array_A"},
        {"execute 24 DELETE_ARRAY_HOTSPARE\ntopology", "\n24 [^\n]*Available"},
        {"execute 24 DELETE_ARRAY_HOTSPARE array=17\ntopology", "\n24 [^\n]*Available"},
        {"execute 19 FORCE_OFFLINE\nexecute 16 GET_COLLECTION_FOR_HEAL_ARRAY\nexecute 16 HEAL_ARRAY "
         "drives=27\ntopology",
         "Disks to replace: 1\nCandidates:\n[^\n]*\n25 .*\n27 [^\n]*Array_A"},
        {"execute 25 LOCATE_DEVICE\nproperties 25", "LOCATE_ACTIVE [^\n]* Yes"},
        {"execute 1 CLEAR_CONFIGURATION\ntopology", "\n 6 [^\n]*Available.*Datastore"},
    };
    for (const auto& [script, pattern] : cases) EXPECT_THAT(Script(script), ContainsRegex(pattern)) << script;
}

}  // namespace
