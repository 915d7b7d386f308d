# The outside libraries. scripts/setup installs them.

find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(pugixml REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(safec REQUIRED IMPORTED_TARGET libsafec)

include(${CMAKE_CURRENT_LIST_DIR}/RapidJSON.cmake)
