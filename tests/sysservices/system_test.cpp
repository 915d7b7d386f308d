#include "vekx/system.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "bytes.h"
#include "support/temporary_folder.h"
#include "vekx/os_info.h"

// Makes this program a module as far as its version goes.
[[gnu::used, gnu::section(".modinfo")]] static const char kModuleInfo[] = "license=none\0version=4.5.6-7";

namespace VEKX {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

std::vector<std::string> Output(const std::string& command, const std::string& arguments)
{
    std::vector<std::string> lines{"stale"};
    EXPECT_TRUE(CSystem::ExecuteCommand(command, arguments, lines));
    return lines;
}

TEST(ExecuteCommand, CollectsThePrintableOutputOfAShellLine)
{
    EXPECT_THAT(Output("printf", R"('a b\n\nc\td\ne\0f\nlast'; exit 3)"), ElementsAre("a b", "", "cd", "e", "last"));
    EXPECT_THAT(Output("printf", R"('%2500s\n' x)"), ElementsAre(SizeIs(1023), SizeIs(1023), SizeIs(454)));
    EXPECT_THAT(Output("/no/such/command", "2>/dev/null"), IsEmpty());
}

TEST(ExecuteCommand, FailsWithoutAPipe)
{
    Output("true", "");  // the sanitizers need descriptors of their own the first time through
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit none{0, limit.rlim_max};
    const std::string command = "true";
    std::vector<std::string> lines{"stale"};

    setrlimit(RLIMIT_NOFILE, &none);
    const bool started = CSystem::ExecuteCommand(command, command, lines);
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_FALSE(started);
    EXPECT_THAT(lines, IsEmpty());
}

TEST(VersionCompare, ComparesNumbersAndFallsBackOnTheWholeTexts)
{
    const struct {
        const char* first;
        const char* second;
        unsigned long fields;
        int sign;
    } cases[] = {
        {"", "", 0, 0},          {"", "0", 0, -1},       {"1.2", "1.2.0", 0, 0},    {"1.2", "1.10", 0, -1},
        {"1-2", "1.2", 0, 0},    {"05", "+5", 0, 0},     {"1.2.3", "1.2.4", 2, 0},  {"1.2.3", "1.2.4", 3, -1},
        {"1.2", "1.2.1", 9, -1}, {"9.a", "10.b", 0, -1}, {"1.a", "1.b", 0, -1},     {"1..2", "1.0.2", 0, -1},
        {" 7", "7", 0, 0},       {"7 ", "7", 0, 1},      {"2147483647", "3", 0, 1}, {"2147483648", "3", 0, -1},
    };
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(CSystem::VersionCompare(c.first, c.second, c.fields)), c.sign) << c.first << " : " << c.second;
        EXPECT_EQ(sign(CSystem::VersionCompare(c.second, c.first, c.fields)), -c.sign) << c.second << " : " << c.first;
    }
}

/// The header, three section headers at 64, the names at 256 and the module information at 288.
std::string Module(bool wide, const std::string& information)
{
    const std::string names = "\0.shstrtab\0.modinfo\0"s;
    std::string file = wide ? "\177ELF\2" : "\177ELF\1";
    Put(file, wide ? 40 : 32, 4, 64);
    Put(file, wide ? 60 : 48, 2, 3);
    Put(file, wide ? 62 : 50, 2, 1);
    const auto add_section = [&](std::size_t index, std::size_t name, std::size_t offset, const std::string& contents) {
        const std::size_t header = 64 + index * (wide ? 64 : 40);
        Put(file, header, 4, name);
        Put(file, header + (wide ? 24 : 16), 4, offset);
        Put(file, header + (wide ? 32 : 20), 4, contents.size());
        file.resize(offset);
        file += contents;
    };
    add_section(1, 1, 256, names);
    add_section(2, 11, 288, information);
    return file;
}

class ModuleVersion : public testing::Test {
protected:
    std::string Of(const std::string& module) const
    {
        std::string version = "stale";
        CSystem::GetModuleVersionIn(folder.Path() / "", module, version);
        return version;
    }
    std::string OfFile(const std::string& bytes) const { return Of(folder.Write("file.ko", bytes)); }

    const TemporaryFolder folder;
};

TEST_F(ModuleVersion, IsReadFromWhatTheCompilerMakes)
{
    std::string version;
    CSystem::GetModuleVersion("/proc/self/exe", version);
    EXPECT_EQ(version, "4.5.6-7");
    CSystem::GetModuleVersion("no_such_module", version);
    EXPECT_EQ(version, "");
}

TEST_F(ModuleVersion, IsTheFirstWordOfTheVersionEntryInEitherClass)
{
    for (const bool wide : {false, true}) {
        EXPECT_EQ(OfFile(Module(wide, "srcversion=X1\0\0\0version=2.1.0 rc\0version=3\0"s)), "2.1.0");
        EXPECT_EQ(OfFile(Module(wide, "version=1.0") + "beyond"), "1.0");
        EXPECT_EQ(OfFile(Module(wide, "version=\0version=3\0"s)), "");
        EXPECT_EQ(OfFile(Module(wide, "versions=1\0version"s) + "=2"), "");
    }
}

TEST_F(ModuleVersion, IsEmptyForACutOrHostileFile)
{
    const std::string sound = Module(true, "version=1\0"s);
    for (std::size_t size = 0; size < sound.size(); ++size) EXPECT_EQ(OfFile(sound.substr(0, size)), "") << size;

    const struct {
        std::size_t offset, size;
        std::uint64_t value;
    } damages[] = {
        {0, 1, 0},             // magic
        {4, 1, 3},             // class
        {40, 8, ~0UL - 63},    // a table whose end wraps around
        {60, 2, 0xFFFF},       // section count
        {62, 2, 3},            // index of the names
        {128 + 32, 8, 19},     // the last name loses its end
        {192, 4, 0xFFFFFFFF},  // a name's offset
        {192 + 24, 8, ~0UL},   // the section's offset
        {192 + 32, 8, ~0UL},   // and its size
    };
    for (const auto& damage : damages) {
        std::string file = sound;
        Put(file, damage.offset, damage.size, damage.value);
        EXPECT_EQ(OfFile(file), "") << damage.offset;
    }

    ASSERT_EQ(mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(Of(folder.Path() / "pipe"), "");
    EXPECT_EQ(Of(folder.Path()), "");
}

TEST_F(ModuleVersion, IsFoundByNameInTheModuleList)
{
    create_directory(folder.Path() / "kernel");
    folder.Write("kernel/ab-cd.ko", Module(true, "version=1"));
    folder.Write("ab_cde.ko", Module(true, "version=2"));
    const std::string absolute = folder.Write("last.ko", Module(true, "version=3"));
    folder.Write("modules.dep",
                 " \t#old/ab_cd.ko:\nold/ab_cd.ko\n\nab_cde.ko: other/last.ko\nkernel/ab-cd.ko: y.ko\nab_cd.ko:\n" +
                     absolute + ":");

    for (const auto& [name, version] : {std::pair{"ab_cd", "1"},
                                        {"ab-cde", "2"},
                                        {"a::cd", "1"},
                                        {"last", "3"},
                                        {"AB_CD", ""},
                                        {"ab_c", ""},
                                        {"y", ""},
                                        {"last.ko::::", ""}}) {
        EXPECT_EQ(Of(name), version) << name;
    }
}

TEST(OSInfo, SucceedsAndGathersNothing)
{
    using Info = COSInfo_Lx;
    Info info;
    for (const auto getter :
         {&Info::GetOSVendor, &Info::GetOSProduct, &Info::GetOSEdition, &Info::GetOSVersion, &Info::GetOSServicePack,
          &Info::GetOSBuildNumber, &Info::GetOSFeatures, &Info::GetProcessorArchitecture}) {
        EXPECT_TRUE((info.*getter)("x"));
    }
    EXPECT_TRUE(info.GetKernelVersion(0, 0));
    EXPECT_EQ(
        info.m_Vendor + info.m_Product + info.m_Edition + info.m_Version + info.m_ServicePack + info.m_BuildNumber, "");
}

}  // namespace
}  // namespace VEKX
