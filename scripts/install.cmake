# Installation and the Debian package. `cmake --install` puts the program in
# bin/, its PDF module orvata-pdf.so in lib/orvata, its delivered files (the manual, TOPTN.DAT, TPREP.DAT) in
# share/orvata, where the installed program finds them, and the man page
# orvata(1) in share/man/man1. ./package.sh builds the Debian package with
# CPack.
include(GNUInstallDirs)

install(TARGETS orvata RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF drawing, loaded by the program at its first PDF printout.
install(TARGETS orvata_pdf LIBRARY DESTINATION lib/orvata)
install(FILES ${CMAKE_BINARY_DIR}/data/ORVA93.MAN ${CMAKE_BINARY_DIR}/data/TOPTN.DAT ${CMAKE_BINARY_DIR}/data/TPREP.DAT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orvata
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The man page, compressed as Debian keeps man pages (gzip -9n: no name, no
# time stamp, so the same source gives the same bytes).
set(ORVATA_MAN_SOURCE ${CMAKE_SOURCE_DIR}/data/orvata.1)
set(ORVATA_MAN_GZ ${CMAKE_BINARY_DIR}/man/orvata.1.gz)
add_custom_command(
  OUTPUT ${ORVATA_MAN_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n < '${ORVATA_MAN_SOURCE}' > '${ORVATA_MAN_GZ}'"
  DEPENDS ${ORVATA_MAN_SOURCE}
  COMMENT "Compressing the man page orvata(1)"
  VERBATIM)
add_custom_target(orvata_man ALL DEPENDS ${ORVATA_MAN_GZ})
install(FILES ${ORVATA_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvata)
set(CPACK_PACKAGE_VERSION 1.0)
set(CPACK_PACKAGE_VENDOR "Orvata/1040")
set(CPACK_PACKAGE_CONTACT "Orvata/1040 maintainers <maintainers@orvata.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode preparer of the 1993 US individual income tax return (Form 1040)")
set(CPACK_PACKAGE_DESCRIPTION "Orvata/1040 prepares a United States individual federal income tax return for the tax year 1993 in an 80x25 terminal, and calculates, prints, checks and lists returns from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF printouts draw their text with the DejaVu fonts of the system.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
