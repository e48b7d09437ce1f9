# The Debian package of the desktop game (scripts/package builds it): what `cmake --install`
# lays out, under /usr, with the library dependencies dpkg-shlibdeps finds in the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME berry-run)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Berry Run")
set(CPACK_PACKAGE_CONTACT "Berry Run developers <developers@berry-run.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling platform game with strawberries")
set(CPACK_PACKAGE_DESCRIPTION "Run, double-jump, collect strawberries, bump blocks and \
stomp snails through ten tile-map levels, with the keyboard or a game controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the game loads when first needed (sound, downloads), which dpkg-shlibdeps
# cannot see in the program; what it finds is added to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4")
include(CPack)
