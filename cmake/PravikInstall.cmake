# What `cmake --install` puts under the prefix, for programs that build against the library the
# way C libraries on Linux are used:
#   lib/libpravik.so.1 (the SONAME) and its links, include/pravik/frame/pravik*.h (the public C
#   headers, which include each other as "pravik/frame/..."), lib/pkgconfig/pravik.pc,
#   lib/cmake/pravik/ (find_package(pravik) gives pravik::pravik), bin/TarnFlashApp, and the
#   shipped machine files with their format under share/pravik/ (machines/*.json,
#   MACHINE_FORMAT.md), so an installed program can run on a simulated machine.
include(CMakePackageConfigHelpers)

set(PRAVIK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pravik)

target_include_directories(pravik INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS pravik EXPORT pravikTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB PRAVIK_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/pravik/frame/pravik*.h)
install(FILES ${PRAVIK_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pravik/frame)

install(EXPORT pravikTargets NAMESPACE pravik:: DESTINATION ${PRAVIK_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pravikConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/pravikConfig.cmake
                              INSTALL_DESTINATION ${PRAVIK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pravikConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pravikConfig.cmake ${PROJECT_BINARY_DIR}/pravikConfigVersion.cmake
        DESTINATION ${PRAVIK_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so the installed tree can move.
file(RELATIVE_PATH PRAVIK_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" PRAVIK_PC_PREFIX "${PRAVIK_PC_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pravik.pc.in ${PROJECT_BINARY_DIR}/pravik.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pravik.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TARGET TarnFlashApp)
  set_target_properties(TarnFlashApp PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS TarnFlashApp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(PRAVIK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pravik)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/machines/ DESTINATION ${PRAVIK_DATA_DIR}/machines
        FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/pravik/platform/sim/MACHINE_FORMAT.md DESTINATION ${PRAVIK_DATA_DIR})
