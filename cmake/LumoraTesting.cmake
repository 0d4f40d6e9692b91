# Helpers for test programs. Each test program is one ctest entry, run under
# the cross-compiling emulator (Wine) from build/bin.
#
#   lumora_add_gtest(NAME SOURCES a.cpp b.cpp [LIBS x y] [LABELS l] [ENV K=V ...])
#
# builds NAME.exe against GoogleTest (with gtest_main unless NOMAIN is given)
# and registers it.
function(lumora_add_gtest name)
    cmake_parse_arguments(T "NOMAIN" "" "SOURCES;LIBS;LABELS;ENV;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_NOMAIN)
        target_link_libraries(${name} PRIVATE gtest ${T_LIBS})
    else()
        target_link_libraries(${name} PRIVATE gtest gtest_main ${T_LIBS})
    endif()
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no
             WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
    if(T_ENV)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
    endif()
endfunction()

# Checks a DLL's export names with objdump (undecorated stdcall names).
#   lumora_check_exports(TARGET dllTarget NAMES A B C)
function(lumora_check_exports)
    cmake_parse_arguments(E "" "TARGET" "NAMES" ${ARGN})
    add_test(NAME exports_${E_TARGET}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports.sh
                     $<TARGET_FILE:${E_TARGET}> ${E_NAMES})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, in name
# order (tests/, standins/, tools/ and benchmarks/ hold one area a folder).
function(lumora_add_child_dirs)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(dir ${children})
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
