#include <gmock/gmock.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>

#include "support/trace_folder.h"
#include "vek/json.h"
#include "vek/process.h"
#include "vek/xml.h"

namespace {

using namespace std::string_literals;
using namespace VEK::Json;

class Json : public testing::Test {
protected:
    std::string Written() const
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer writer(buffer);
        object.Accept(writer);
        return buffer.GetString();
    }

    Allocator allocator;
    Value object{rapidjson::kObjectType};
};

TEST_F(Json, MembersKeepTheirOrderAndMayRepeatAName)
{
    addValueToJson(object, "n", static_cast<unsigned char>(65), allocator);
    addValueToJson(object, "n", 18446744073709551615UL, allocator);
    addValueToJson(object, "", -1, allocator);
    addValueToJson(object, "ab\0cd"s, "a text too long to be stored in place\0cut"s, allocator);
    addValueToJson(object, "c", "literal", allocator);
    EXPECT_EQ(Written(),
              R"({"n":65,"n":18446744073709551615,"":-1,"ab":"a text too long to be stored in place","c":"literal"})");
}

TEST_F(Json, ValuesAreMovedIn)
{
    Value list(rapidjson::kArrayType);
    Value element(7);
    addMemberToJsonArray(list, element, allocator);
    addMemberToJsonArray(list, "x\0y"s, allocator);
    addValueToJson(object, "list", list, allocator);
    EXPECT_EQ(Written(), R"({"list":[7,"x"]})");
    EXPECT_TRUE(element.IsNull());
    EXPECT_TRUE(list.IsNull());
}

TEST_F(Json, ANullTextIsTracedAndNotAdded)
{
    const TraceFolder traces;
    addValueToJson(object, "name", static_cast<const char*>(nullptr), allocator);
    EXPECT_EQ(Written(), "{}");
    EXPECT_THAT(traces.Messages("storeliblog.txt"),
                testing::ElementsAre(testing::StartsWith("addValueToJson exception, e.what() = ")));
}

TEST(Xml, SaveAppendsToTheString)
{
    VEK::XML::xml_document document;
    ASSERT_TRUE(document.load_string("<a><b/></a>"));
    std::string text = "kept:";
    VEK::XML::save(document, text, "  ", VEK::XML::format_indent | VEK::XML::format_no_declaration);
    EXPECT_EQ(text, "kept:<a>\n  <b />\n</a>\n");
}

TEST(Process, NowIsTheWallClockInMilliseconds)
{
    using namespace std::chrono;
    const auto before = floor<milliseconds>(system_clock::now());
    const sys_time<milliseconds> now{milliseconds(VEK::now())};
    EXPECT_TRUE(before <= now && now <= system_clock::now());
}

TEST(Process, PathIsThatOfTheExecutableAndFalseMeansSuccess)
{
    std::string buffer(4096, 'x');
    EXPECT_FALSE(VEK::CVekApplication::GetProcessPath(buffer.data()));
    EXPECT_STREQ(buffer.c_str(), std::filesystem::read_symlink("/proc/self/exe").c_str());
}

}  // namespace
