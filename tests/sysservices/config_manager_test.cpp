#include "vekx/config_manager.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <array>
#include <chrono>

#include "database/dao.h"
#include "support/temporary_folder.h"

namespace VEKX {
namespace {

using DatabaseWrapper::DatabaseDAO;
using testing::ElementsAre;
using Location = std::array<int, 4>;

constexpr Location kUntouched{-7, -7, -7, -7};

class ConfigDatabase : public testing::Test {
protected:
    ConfigDatabase()
    {
        sqlite3* connection = nullptr;
        sqlite3_open(path.c_str(), &connection);
        EXPECT_EQ(sqlite3_exec(connection, R"(
            CREATE TABLE PCI_DEVICES (FUNCTION, DEVICE, BUS, SEGMENT, DEVICE_ID, VENDOR_ID);
            INSERT INTO PCI_DEVICES VALUES
                (3, 2, 1, 0, '0x028f', '0xabcd'), (9, 9, 9, 9, '0x028e', '0xabcd'), (7, 6, 5, 4, '0x028f', '0xabcd'),
                ('-2147483648', '2147483647', '+3', ' 12ab', 'odd', 'v'),
                (1, 1, 'bus', 8, 'bad', 'v'), (1, '2147483648', 5, 8, 'bad', 'v'), (1, 1, 1, NULL, 'bad', 'v');)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(connection);
    }
    ~ConfigDatabase() override
    {
        sqlite3_reset_auto_extension();
        dao_raid_internal = original;
    }

    static std::pair<bool, Location> Locate(const std::string& vendor, const std::string& device, unsigned long index)
    {
        Location at = kUntouched;
        const bool found = CConfigManager().GetLocation(vendor, device, index, at[0], at[1], at[2], at[3]);
        return {found, at};
    }

    static void FailNextOpens(int count)
    {
        failures_left = count;
        const auto hook = +[](sqlite3*, char**, const void*) { return failures_left-- > 0 ? SQLITE_ERROR : SQLITE_OK; };
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(hook));
    }

    static inline int failures_left = 0;
    const TemporaryFolder folder;
    const std::string path = folder.Path() / "devices.sql";
    const std::shared_ptr<DatabaseDAO> original = std::exchange(dao_raid_internal, std::make_shared<DatabaseDAO>(path));
};

TEST_F(ConfigDatabase, GivesTheLocationOfTheChosenRow)
{
    const struct {
        const char* vendor;
        const char* device;
        unsigned long index;
        bool found;
        Location location;
    } cases[] = {
        {"0xABCD", "0X028F", 1, true, {0, 1, 2, 3}},
        {"0xabcd", "0x028f", 2, true, {4, 5, 6, 7}},
        {"0xabcd", "0x028f", 3, false, kUntouched},
        {"0xabcd", "0x028f", 0, false, kUntouched},
        {"0xabcd", "0x028f", (1UL << 62) + 1, false, kUntouched},
        {" 0xabcd", "0x028f", 1, false, kUntouched},
        {"0xabcd", "x' OR '1'='1", 1, false, kUntouched},
        {"v", "odd", 1, true, {12, 3, INT32_MAX, INT32_MIN}},
        {"v", "bad", 1, false, {8, -7, -7, -7}},
        {"v", "bad", 2, false, {8, 5, -7, -7}},
        {"v", "bad", 3, false, kUntouched},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Locate(c.vendor, c.device, c.index), std::pair(c.found, c.location)) << c.device << ' ' << c.index;
    }
}

TEST_F(ConfigDatabase, TriesThreeTimesWithPauses)
{
    FailNextOpens(2);
    EXPECT_TRUE(Locate("v", "odd", 1).first);

    FailNextOpens(3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Locate("v", "odd", 1), std::pair(false, kUntouched));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(ConfigDatabase, IsNeitherCreatedNorChanged)
{
    EXPECT_THROW(DatabaseDAO(folder.Path() / "missing").query("SELECT 1", {}), std::runtime_error);
    EXPECT_FALSE(exists(folder.Path() / "missing"));
    EXPECT_THROW(DatabaseDAO(folder.Write("junk", std::string(200, 'x'))).query("SELECT * FROM PCI_DEVICES", {}),
                 std::runtime_error);

    const DatabaseDAO database(path);
    EXPECT_THROW(database.query("DELETE FROM PCI_DEVICES", {}), std::runtime_error);
    EXPECT_THROW(database.query("SELECT ?, ?", {"one"}), std::runtime_error);
    EXPECT_THAT(database.query("SELECT count(*), ? FROM PCI_DEVICES", {"'"}), ElementsAre("7", "'"));
}

}  // namespace
}  // namespace VEKX
