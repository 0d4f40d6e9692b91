# Helpers for test programs. Each test program is one ctest entry, run under
# the cross-compiling emulator (Wine) from build/bin.
#
#   lumora_add_gtest(NAME SOURCES a.cpp b.cpp [LIBS x y] [LABELS l] [ENV K=V ...]
#                    [NOMAIN] [WINXP])
#
# builds NAME.exe against GoogleTest (with gtest_main unless NOMAIN is given)
# and registers it. WINXP registers it a second time as NAME_winxp, run in
# the prefix that reports Windows XP (LUMORA_PREFIX_WINDOWS=5.1 tells the
# program so; the default prefix reports 6.1). The two entries share a
# resource lock: they stage files in the same folders.
function(lumora_add_gtest name)
    cmake_parse_arguments(T "NOMAIN;WINXP" "" "SOURCES;LIBS;LABELS;ENV;DEPENDS" ${ARGN})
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
    if(T_WINXP)
        lumora_add_winxp_twin(${name} ${name} --gtest_color=no)
        set_tests_properties(${name}_winxp PROPERTIES TIMEOUT 600
                             ENVIRONMENT "LUMORA_PREFIX_WINDOWS=5.1;${T_ENV}")
        if(T_LABELS)
            set_tests_properties(${name}_winxp PROPERTIES LABELS "${T_LABELS};winxp")
        endif()
    endif()
endfunction()

# Registers test NAME once more as NAME_winxp: the program TARGET with ARGS in
# the prefix that reports Windows XP, from the same working directory as
# test NAME and never at the same time as it.
function(lumora_add_winxp_twin name target)
    get_test_property(${name} WORKING_DIRECTORY folder)
    if(NOT folder)
        set(folder ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endif()
    add_test(NAME ${name}_winxp COMMAND ${LUMORA_WINE_RUN_XP} $<TARGET_FILE:${target}> ${ARGN}
             WORKING_DIRECTORY ${folder})
    set_tests_properties(${name} ${name}_winxp PROPERTIES RESOURCE_LOCK ${name})
    set_tests_properties(${name}_winxp PROPERTIES LABELS winxp)
endfunction()

# Checks a DLL's export names with objdump (undecorated stdcall names).
#   lumora_check_exports(TARGET dllTarget NAMES A B C)
function(lumora_check_exports)
    cmake_parse_arguments(E "" "TARGET" "NAMES" ${ARGN})
    add_test(NAME exports_${E_TARGET}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-exports.sh
                     $<TARGET_FILE:${E_TARGET}> ${E_NAMES})
endfunction()

# Checks that a deliverable loads on Windows XP SP3: every function in its
# import table is one XP has (see scripts/check-xp-imports.py). Each
# deliverable's folder calls it for its binary:
#   lumora_check_xp_imports(TARGET vis_brisel)
# XP's msvcrt is the Visual C++ 7.0 runtime; Wine's msvcr70.dll carries that
# runtime's export table.
find_file(LUMORA_XP_MSVCRT msvcr70.dll
          PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
                /usr/lib/i386-linux-gnu/wine /usr/lib32/wine/i386-windows
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
function(lumora_check_xp_imports)
    cmake_parse_arguments(X "" "TARGET" "" ${ARGN})
    add_test(NAME xp_imports_${X_TARGET}
             COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-xp-imports.py
                     $<TARGET_FILE:${X_TARGET}> ${LUMORA_XP_MSVCRT})
    set_tests_properties(xp_imports_${X_TARGET} PROPERTIES LABELS xp TIMEOUT 120)
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, in name
# order (brisel/, tests/, standins/, tools/ and benchmarks/ hold one area a
# folder).
# A folder that gains a CMakeLists.txt is seen at the next build.
function(lumora_add_child_dirs)
    file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list ${lists})
        get_filename_component(dir ${list} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()

# Wine takes the ANSI code page and the user's default language from LANG,
# which needs the Linux locale. lumora_test_locale(ru_RU) compiles
# ru_RU.UTF-8 into ${LUMORA_LOCALE_DIR} (once for the whole build) and makes
# the target locale_ru_RU; a test then gets
#   DEPENDS locale_ru_RU  ENV LUMORA_LANG=ru_RU.UTF-8 LOCPATH=${LUMORA_LOCALE_DIR}
set(LUMORA_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
function(lumora_test_locale loc)
    if(TARGET locale_${loc})
        return()
    endif()
    set(out ${LUMORA_LOCALE_DIR}/${loc}.UTF-8/LC_CTYPE)
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_LOCALE_DIR}
        COMMAND localedef -i ${loc} -f UTF-8 ${LUMORA_LOCALE_DIR}/${loc}.UTF-8 || test -f ${out}
        COMMENT "Compiling the ${loc}.UTF-8 locale for the tests")
    add_custom_target(locale_${loc} ALL DEPENDS ${out})
endfunction()
