# Language, warnings, sanitizers and the layout of the build folder.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# A symbol is exported only when its declaration says so.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor
                    -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict) # GCC 12 sees overlaps in std::string's own concatenation
endif()
set(CMAKE_COMPILE_WARNING_AS_ERROR ${KEST_WARNINGS_AS_ERRORS})

if(KEST_SANITIZERS)
    add_compile_options(-fsanitize=${KEST_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${KEST_SANITIZERS})
endif()

if(KEST_LIBFUZZER)
    # Neither ninja nor ccache looks into the list, so the compilers read a copy whose name holds its digest.
    file(SHA1 ${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt digest)
    set(coverage_ignore ${PROJECT_BINARY_DIR}/coverage_ignore-${digest}.txt)
    configure_file(${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt ${coverage_ignore} COPYONLY)
    add_compile_options(-fsanitize-coverage-ignorelist=${coverage_ignore})
endif()
