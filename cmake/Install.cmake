# Installs the four libraries, their public headers and the CMake package Kest. No stand-in is installed.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(libraries vek vekx morvane kestplugin)
set(header_folder ${CMAKE_INSTALL_INCLUDEDIR}/kest)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Kest)

set_target_properties(${libraries} PROPERTIES INSTALL_RPATH $ORIGIN)
target_compile_features(vek PUBLIC cxx_std_20)
install(TARGETS ${libraries} plugin_api wire unconfirmed EXPORT KestTargets INCLUDES DESTINATION ${header_folder})

foreach(layer base sysservices pi src/unconfirmed src/storagecore_imp/wire src/syscore_common_imp src/storagecore_imp
              src/core/plugins/vaduderez)
    install(DIRECTORY ${layer}/include/ DESTINATION ${header_folder})
endforeach()

write_basic_package_version_file(KestConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT KestTargets NAMESPACE Kest:: DESTINATION ${package_folder})
install(FILES cmake/KestConfig.cmake cmake/RapidJSON.cmake ${PROJECT_BINARY_DIR}/KestConfigVersion.cmake
        DESTINATION ${package_folder})
