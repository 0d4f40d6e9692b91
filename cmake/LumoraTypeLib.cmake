# What makes a type library from an IDL file: widl (package mingw-w64-tools),
# the IDL files of the system interfaces that an IDL file imports (oaidl.idl,
# ocidl.idl: libwine-dev) and stdole2.tlb, which its library imports (32-bit
# Wine). scripts/setup.sh installs all three.
#
#   lumora_check_typelib_tools()
#
# sets LUMORA_WIDL, LUMORA_WINE_IDL_DIR and LUMORA_STDOLE_DIR (each can be
# given with -D) and stops the configuration with a message that names the
# missing file and its package. It runs in script mode too (the tests
# typelib_tools_* call it through tests/wmp/typelib_tools.cmake).
function(lumora_check_typelib_tools)
    find_program(LUMORA_WIDL NAMES i686-w64-mingw32-widl)
    set(LUMORA_WINE_IDL_DIR /usr/include/wine/wine/windows CACHE PATH "Folder of oaidl.idl (libwine-dev)")
    set(LUMORA_STDOLE_DIR /usr/lib/i386-linux-gnu/wine/i386-windows CACHE PATH "Folder of stdole2.tlb (wine32)")
    if(NOT LUMORA_WIDL OR NOT EXISTS "${LUMORA_WIDL}")
        message(FATAL_ERROR "widl, the IDL compiler that makes the effect's type library, is missing "
                            "(package mingw-w64-tools): run scripts/setup.sh")
    endif()
    foreach(needed "${LUMORA_WINE_IDL_DIR}/oaidl.idl;libwine-dev" "${LUMORA_WINE_IDL_DIR}/ocidl.idl;libwine-dev"
                   "${LUMORA_STDOLE_DIR}/stdole2.tlb;wine32:i386")
        list(GET needed 0 file)
        list(GET needed 1 package)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "${file}, which the effect's type library needs, is missing "
                                "(package ${package}): run scripts/setup.sh")
        endif()
    endforeach()
endfunction()
