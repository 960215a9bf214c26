# The Debian package, made by `cpack -G DEB` in the build tree (see
# scripts/check-package, which builds, lints, installs and removes it).
set(SPARKED_MAINTAINER "SparkEd maintainers <maintainers@users.noreply.c-seed-c43c43a3.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sparked)
set(CPACK_PACKAGE_VENDOR "SparkEd developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for the Sparkit BBS question game")
# CPack puts the summary above these lines and indents them; "." stands for
# an empty line, as Debian writes it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "SparkEd is the system operator's editor for the data files of Sparkit, a
multiple-choice question door game for bulletin board systems: the
question bank QUESTION.DAT, the players in PLAYERS.DAT and the game's
settings in SPARKIT.CFG. It browses and edits questions and players,
exports the questions to a text file and imports them from one, and edits
the configuration, in a terminal of 80 x 25 or larger.
.
The files stay byte for byte as the game reads them, so the game can keep
running on the board's nodes while the SYSOP edits.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPARKED_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links to (ncurses, the C and C++ runtimes), with
# the versions dpkg-shlibdeps reads from them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
