# What a site installs: the install rules and the Debian package that CPack makes from them
# (`cmake --build build --target package`). The menu and its sibling programs share one private
# folder, since the menu looks for them beside its own executable; /usr/bin/tobri is a relative link
# to it (the menu finds its folder through /proc/self/exe, which names the link's target).
include(GNUInstallDirs)

set(TOBRI_PROGRAM_DIR "lib/tobri")

install(TARGETS tobri tobri_drav tobri_peko tobri_zu RUNTIME DESTINATION ${TOBRI_PROGRAM_DIR})
install(TARGETS tobri-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${TOBRI_PROGRAM_DIR}/tobri
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tobri\" SYMBOLIC)")

set(TOBRI_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${TOBRI_PACKAGING_DIR}/tobri.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOBRI_PACKAGING_DIR}/tobri.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/suite/admin/make-demo-store.sh
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${TOBRI_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants manual pages and the change log (changelog.gz: the package is native, made by the
# project itself) compressed with gzip -9n: no name or time
# stamp in the header, so that the package is the same every time it is built.
find_program(TOBRI_GZIP gzip REQUIRED)
function(tobri_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${TOBRI_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND TOBRI_GZIPPED ${output})
  set(TOBRI_GZIPPED ${TOBRI_GZIPPED} PARENT_SCOPE)
  install(FILES ${output} DESTINATION ${destination})
endfunction()
tobri_gzipped(${TOBRI_PACKAGING_DIR}/tobri.1 ${CMAKE_INSTALL_MANDIR}/man1)
tobri_gzipped(${TOBRI_PACKAGING_DIR}/tobri-admin.8 ${CMAKE_INSTALL_MANDIR}/man8)
tobri_gzipped(${TOBRI_PACKAGING_DIR}/changelog ${CMAKE_INSTALL_DOCDIR})
add_custom_target(tobri_packaging_files ALL DEPENDS ${TOBRI_GZIPPED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobri)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vestana")
set(CPACK_PACKAGE_CONTACT
    "Seed 19690914 maintainers <maintainers@users.noreply.c-seed-19690914.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "main menu of the Vestana payroll suite")
set(CPACK_PACKAGE_DESCRIPTION
    "The main-menu program of a payroll and employee-benefits suite. Started by\n\
the suite's login with the user, password, group, company and application, it\n\
checks the login against the security store and shows a tree of every option\n\
of the suite that this user may run, starting the suite's procedures and its\n\
sibling programs.\n\
.\n\
The package also holds tobri-admin, the administrator's tool that makes and\n\
keeps the security store.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The display's Spanish dialog buttons, the faces its windows ask for, its standard icons, and the
# PostgreSQL client library that the store loads only for a server: dpkg-shlibdeps cannot find
# them among the programs' shared libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, adwaita-icon-theme, libpq5")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the programs a site runs: tests, benchmarks and the runtime's demo stay out of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)

# The package as a site gets it: built from this build folder, unpacked into a temporary root, and
# its programs run from there. The check of its Qt dependencies needs the Qt display; a sanitizer
# build makes no package a site would install.
if(TOBRI_BUILD_QT AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME debian_package
    COMMAND bash ${TOBRI_PACKAGING_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
  set_tests_properties(debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
