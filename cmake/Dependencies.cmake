# The outside libraries. scripts/setup installs them.

find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(pugixml REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(safec REQUIRED IMPORTED_TARGET libsafec)

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(RapidJSON::headers INTERFACE IMPORTED)
target_include_directories(RapidJSON::headers INTERFACE ${RAPIDJSON_INCLUDE_DIR})
target_compile_definitions(RapidJSON::headers INTERFACE RAPIDJSON_HAS_STDSTRING=1)
