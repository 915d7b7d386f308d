# find_package(Kest) gives:
#
#   Kest::plugin_api   for a host that loads libkestplugin with dlopen
#   Kest::kestplugin   for a program that links it, which can also call the SA_ and SC_ functions
#   Kest::morvane, Kest::vekx, Kest::vek

include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(Boost 1.81)
find_dependency(pugixml)
include(${CMAKE_CURRENT_LIST_DIR}/RapidJSON.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KestTargets.cmake)
