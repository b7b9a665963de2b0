# `make package` (the CMake target `package`): a Debian package of everything the install
# rules put under the prefix, for `apt install ./eevault_VERSION-1_ARCH.deb`.

set(EEVAULT_PACKAGE_MAINTAINER "EeVault maintainers <maintainers@eevault.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

# The installed programs link only system libraries, found by the loader's own path; the
# $ORIGIN search path Qt's project set-up gives every program is of no use in /usr/bin.
foreach(program eevault eevault-cli)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "")
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME eevault)
set(CPACK_PACKAGE_VENDOR "EeVault")
set(CPACK_PACKAGE_CONTACT "${EEVAULT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package's directories get the usual modes whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep United States Series EE savings bonds and value them")
set(CPACK_PACKAGE_DESCRIPTION
    "EeVault keeps track of United States Series EE savings bonds in bond
files and values them from the Treasury's redemption table and from the
fixed rates of bonds issued from May 2005. It adds, changes, deletes and
sells bonds; prints reports and writes report files; shows grids of
values, interest, sold bonds and twenty-year projections; keeps owners,
co-owners and beneficiaries; imports bonds from text and Quicken QIF
files, exports them and backs up its files.
The package holds the Qt desktop program, its help pages, a sample
redemption table and eevault-cli, a command-line companion that needs no
display.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EEVAULT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the shared libraries the binaries link (dpkg-shlibdeps), and libcurl4,
# which the programs load only when they first fetch from the Treasury.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# Printed reports look for metric-compatible stand-ins of Courier, Times New Roman and Arial.
# The update from the Treasury verifies the server's certificate against the system's store.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35 | fonts-liberation2, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
