# RapidJSON's own package has no target. The installed package reads this file too.
if(NOT TARGET RapidJSON::headers)
    find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
    add_library(RapidJSON::headers INTERFACE IMPORTED)
    target_include_directories(RapidJSON::headers INTERFACE ${RAPIDJSON_INCLUDE_DIR})
    target_compile_definitions(RapidJSON::headers INTERFACE RAPIDJSON_HAS_STDSTRING=1)
endif()
