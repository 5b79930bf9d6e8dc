# `make package`: a Debian package of what `cmake --install` puts in place,
# installed under /usr, its binaries stripped, its library dependencies found
# by dpkg-shlibdeps. Version 1.0 without a Debian revision: the package is
# native, made by the program's own authors.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME streets)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "street directory of the city of Solvitinsk")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop look-up tool for the 1,331 streets of Solvitinsk. It lists the names\n"
    "alphabetically, narrows the list to the names that begin with the typed text,\n"
    "and shows each street's location, public-transport directions and, for some,\n"
    "a note on whom or what it is named after. Its texts are Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The authors of the Solvitinsk street directory <streets@solvitinsk.ru>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The file `make package` writes: streets_1.0_amd64.deb on a PC.
set(STREETS_DEB_FILE
    ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the window is laid out for, and Qt's own Russian texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation, qt6-translations-l10n")
include(CPack)
