/*
 * Checks that writing and reading a key both report success although nothing is stored: the
 * caller's value stays "x" instead of becoming "60".
 */
#include "pi/config_file.h"

#include <gtest/gtest.h>

namespace PI {
namespace {

TEST(ConfigFile, SucceedsAndKeepsNothing)
{
    CConfigFile file;
    file.SetFileName("CustomOpts.ini");
    std::string value = "x";
    EXPECT_EQ(file.WriteKeyValue("PollInterval", "60", -1, -1), ERR_SUCCESS);
    EXPECT_EQ(file.ReadKeyValue("PollInterval", value, -1, -1), ERR_SUCCESS);
    EXPECT_EQ(value, "x");
}

}  // namespace
}  // namespace PI
