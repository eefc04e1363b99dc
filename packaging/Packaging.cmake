# Installs Tovenar as a desktop program (the program, its desktop entry, its icon in the
# hicolor theme, its AppStream metainfo) and describes the Debian package that CPack builds
# from that installation:  cpack -G DEB  in a build tree.

include(GNUInstallDirs)

set(TOVENAR_APP_ID "io.github.kestrom.Tovenar")
set(TOVENAR_RELEASE_DATE "2026-12-12" CACHE STRING "Release date of this version (YYYY-MM-DD)")
set(TOVENAR_WEB_ADDRESS "https://kestrom.github.io/tovenar/" CACHE STRING
  "Home page named in the metainfo")
set(TOVENAR_SCREENSHOT_ADDRESS "https://kestrom.github.io/tovenar/screenshots" CACHE STRING
  "Where the published screenshots (scripts/screenshots.sh) live")

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS tovenar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/${TOVENAR_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging_dir}/${TOVENAR_APP_ID}.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/${TOVENAR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TOVENAR_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The artwork generator writes the icon as <dir>/hicolor/<N>x<N>/apps/tovenar.png and
# <dir>/hicolor/scalable/apps/tovenar.svg, with <dir> in TOVENAR_ICON_DIR. That variable
# may be set in the generator's own directory, so it is looked up in every directory once
# the whole project has been read.
function(tovenar_find_icon_dir directory result)
  get_directory_property(value DIRECTORY ${directory} DEFINITION TOVENAR_ICON_DIR)
  if(NOT value)
    get_directory_property(children DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(child IN LISTS children)
      tovenar_find_icon_dir(${child} value)
      if(value)
        break()
      endif()
    endforeach()
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

function(tovenar_install_icons)
  tovenar_find_icon_dir(${PROJECT_SOURCE_DIR} icon_dir)
  if(NOT icon_dir)
    message(WARNING "TOVENAR_ICON_DIR is not defined: the application icon is not installed")
    return()
  endif()
  # The icons may be drawn by the build, so they are picked up when installing.
  install(DIRECTORY ${icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
    FILES_MATCHING PATTERN "tovenar.png" PATTERN "tovenar.svg")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovenar_install_icons)

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tovenar")
set(CPACK_PACKAGE_VENDOR "Kestrom")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert videos into MP4 files for the PlayStation Portable")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kestrom Tovenar turns ordinary video files (AVI, MPEG, MP4, 3GP, QuickTime) into MP4 files\n"
  "that the PlayStation Portable plays: add videos to the list, pick the output settings and\n"
  "a folder, and press Go. The conversion is done by FFmpeg.")
set(CPACK_PACKAGE_CONTACT "Kestrom <tovenar@kestrom.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TOVENAR_WEB_ADDRESS})
# The libraries come from the binary itself (dpkg-shlibdeps); FFmpeg is run, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg")
# xdg-open hands the output folder to the file manager and the home page to the browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
