# The release archive build/Lumora-<version>-win32.zip (CPack, ZIP): the
# deliverables that exist in this tree, the README and the demo script under
# the name the engine starts when it is given none (autorun.txt beside the
# program), so that the unpacked program shows the light show.
# Stand-ins, developer programs and tests are not installed, so they stay out.
set(LUMORA_DELIVERABLES vis_brisel raw_tarnex parvex brisel brisel_dw)
foreach(t ${LUMORA_DELIVERABLES})
    if(TARGET ${t})
        install(TARGETS ${t} RUNTIME DESTINATION . LIBRARY DESTINATION .)
    endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/scripts/demo.txt DESTINATION . RENAME autorun.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Lumora)
set(CPACK_PACKAGE_VERSION ${LUMORA_VERSION})
set(CPACK_PACKAGE_FILE_NAME Lumora-${LUMORA_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The archive carries the binaries without their debugging information.
set(CPACK_STRIP_FILES ON)
include(CPack)
