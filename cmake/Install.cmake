# What a host needs beside the module: the C header, pkg-config and CMake files, the sample
# settings and translation files, and the documentation. The module and the demo programs
# install themselves in their own folders' rules.
include(CMakePackageConfigHelpers)

set(KORVA_MODULE_FILE ${CMAKE_SHARED_LIBRARY_PREFIX}RConsumoObjetoCusto${CMAKE_SHARED_LIBRARY_SUFFIX})
set(KORVA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/korva-consumo)
set(KORVA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KorvaConsumo)
if(CMAKE_DL_LIBS)
  set(KORVA_DL_LIBS -l${CMAKE_DL_LIBS})
endif()

install(FILES include/korva/consumo.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korva COMPONENT modulo)

# The prefix is the one of the install run (cmake --install --prefix, or the packages' /usr),
# so the file is written when installing.
install(CODE "
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(KORVA_PLUGIN_DIR \"${KORVA_PLUGIN_DIR}\")
  set(KORVA_MODULE_FILE \"${KORVA_MODULE_FILE}\")
  set(KORVA_DL_LIBS \"${KORVA_DL_LIBS}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/korva-consumo.pc.in\"
                 \"${PROJECT_BINARY_DIR}/korva-consumo.pc\" @ONLY)"
  COMPONENT modulo)
install(FILES ${PROJECT_BINARY_DIR}/korva-consumo.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT modulo)

configure_package_config_file(cmake/KorvaConsumoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KorvaConsumoConfig.cmake
  INSTALL_DESTINATION ${KORVA_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR KORVA_PLUGIN_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KorvaConsumoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/KorvaConsumoConfig.cmake
  ${PROJECT_BINARY_DIR}/KorvaConsumoConfigVersion.cmake
  DESTINATION ${KORVA_CMAKE_DIR} COMPONENT modulo)

install(FILES share/korva-modulo.ini share/traducaodevexpress.ini
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/korva-consumo COMPONENT modulo)
# The documents keep the source tree's layout (README.md beside docs/) so that their relative
# links and pictures hold once installed; the demo package depends on this one, so its users
# find the test server's document here too.
install(FILES README.md CHANGELOG.md
  DESTINATION ${KORVA_DOC_DIR} COMPONENT modulo)
install(DIRECTORY docs/ DESTINATION ${KORVA_DOC_DIR}/docs COMPONENT modulo
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
