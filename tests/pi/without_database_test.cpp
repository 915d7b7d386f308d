#include <gtest/gtest.h>

#include "vekx/config_manager.h"

namespace {

// This program, like any host of libmorvane, has libvekx without libdatabase.
TEST(WithoutDatabase, NoDeviceHasALocation)
{
    int number = 0;
    EXPECT_FALSE(VEKX::CConfigManager().GetLocation("0xabcd", "0x028f", 1, number, number, number, number));
}

}  // namespace
