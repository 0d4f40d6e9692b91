# The version block of every deliverable and the header lumoraversion.h,
# from LUMORA_VERSION and LUMORA_BUILD (set once in the top-level
# CMakeLists.txt).
#
#   lumora_version_resource(TARGET vis_brisel FILENAME vis_brisel.dll
#                           DESCRIPTION "Lumora engine and player plug-in")
#
# adds a generated resource script with the block to the target. The
# product version reads 1.MAJOR.MINOR.PATCH (the engine's title shows the
# last three parts), the file version MAJOR.MINOR.PATCH.BUILD (the title's
# build number is its last part).
if(NOT LUMORA_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "LUMORA_VERSION must read MAJOR.MINOR.PATCH, not '${LUMORA_VERSION}'")
endif()
set(LUMORA_VERSION_MAJOR ${CMAKE_MATCH_1})
set(LUMORA_VERSION_MINOR ${CMAKE_MATCH_2})
set(LUMORA_VERSION_PATCH ${CMAKE_MATCH_3})
if(NOT LUMORA_BUILD MATCHES "^[0-9]+$" OR LUMORA_BUILD GREATER 65535)
    message(FATAL_ERROR "LUMORA_BUILD must be a number from 0 to 65535")
endif()

# lumoraversion.h: the version as text for the sources and resource scripts
# that show it, on every target's include path.
configure_file(${CMAKE_SOURCE_DIR}/cmake/lumoraversion.h.in ${CMAKE_BINARY_DIR}/version/lumoraversion.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/version)

function(lumora_version_resource)
    cmake_parse_arguments(VR "" "TARGET;FILENAME;DESCRIPTION" "" ${ARGN})
    get_filename_component(VR_INTERNAL ${VR_FILENAME} NAME_WE)
    if(VR_FILENAME MATCHES "\\.exe$")
        set(VR_FILETYPE VFT_APP)
    else()
        set(VR_FILETYPE VFT_DLL)
    endif()
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        set(VR_FILEFLAGS VS_FF_DEBUG)
    else()
        set(VR_FILEFLAGS 0)
    endif()
    set(rc ${CMAKE_BINARY_DIR}/version/${VR_TARGET}_version.rc)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${VR_TARGET} PRIVATE ${rc})
endfunction()
