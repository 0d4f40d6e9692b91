# cmake -P typelib_tools.cmake [-DLUMORA_WIDL=...] [-DLUMORA_WINE_IDL_DIR=...]
# [-DLUMORA_STDOLE_DIR=...]: the configuration's check of what makes the
# effect's type library; prints "type library tools found" when it passes.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LumoraTypeLib.cmake)
lumora_check_typelib_tools()
message("type library tools found")
