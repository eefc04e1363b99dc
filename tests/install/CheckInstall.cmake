# cmake -D BUILD_DIR=<build tree> -D PREFIX=<folder to install into, emptied first>
#       -D APP_ID=<desktop id without suffix> -D VERSION=<x.y.z> -P CheckInstall.cmake
#
# Runs `cmake --install` into PREFIX and checks the result as a desktop sees it: the program,
# the desktop entry, the icon at the sizes the hicolor theme looks for, the AppStream
# metainfo, nothing else, and both validators accepting what was installed.

set(failures "")
# Failures are gathered as text, one per line, so that every fault shows in one run.
function(fail message)
  set(failures "${failures}\n  ${message}" PARENT_SCOPE)
endfunction()

# The validators are part of what is tested: without them the test cannot pass.
find_program(desktop_file_validate desktop-file-validate)
find_program(appstreamcli appstreamcli)
if(NOT desktop_file_validate OR NOT appstreamcli)
  message(FATAL_ERROR "desktop-file-validate or appstreamcli is not installed; "
                      "scripts/install-deps.sh installs them (desktop-file-utils, appstream)")
endif()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(desktop_file share/applications/${APP_ID}.desktop)
set(metainfo_file share/metainfo/${APP_ID}.metainfo.xml)
set(required_files
  bin/tovenar
  ${desktop_file}
  ${metainfo_file}
  share/icons/hicolor/48x48/apps/tovenar.png
  share/icons/hicolor/128x128/apps/tovenar.png
  share/icons/hicolor/256x256/apps/tovenar.png
  share/icons/hicolor/scalable/apps/tovenar.svg)
foreach(path IN LISTS required_files)
  if(NOT EXISTS ${PREFIX}/${path})
    fail("missing: ${path}")
  endif()
endforeach()

# Only the program, its entry, its metainfo and its icon: no libraries, headers or test
# programs of the build tree.
string(REPLACE "." "\\." app_id_pattern "${APP_ID}")
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(path IN LISTS installed)
  if(NOT path MATCHES "^(bin/tovenar|share/applications/${app_id_pattern}\\.desktop|share/metainfo/${app_id_pattern}\\.metainfo\\.xml|share/icons/hicolor/([0-9]+x[0-9]+/apps/tovenar\\.png|scalable/apps/tovenar\\.svg))$")
    fail("unexpected file installed: ${path}")
  endif()
endforeach()

if(EXISTS ${PREFIX}/bin/tovenar)
  execute_process(COMMAND test -x ${PREFIX}/bin/tovenar RESULT_VARIABLE not_executable)
  file(READ ${PREFIX}/bin/tovenar magic LIMIT 4 HEX)
  if(NOT not_executable EQUAL 0 OR NOT magic STREQUAL "7f454c46")
    fail("bin/tovenar is not a program that can be run")
  endif()
endif()

# Each PNG holds the size its folder promises: width and height from its IHDR chunk.
foreach(path IN LISTS installed)
  if(path MATCHES "/([0-9]+)x([0-9]+)/apps/tovenar\\.png$")
    set(width ${CMAKE_MATCH_1})
    set(height ${CMAKE_MATCH_2})
    file(READ ${PREFIX}/${path} signature LIMIT 8 HEX)
    file(READ ${PREFIX}/${path} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR actual_width "0x${width_hex}")
    math(EXPR actual_height "0x${height_hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      fail("${path} is not a PNG picture")
    elseif(NOT actual_width EQUAL width OR NOT actual_height EQUAL height)
      fail("${path} is ${actual_width}x${actual_height}, not ${width}x${height}")
    endif()
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/icons/hicolor/scalable/apps/tovenar.svg)
  file(READ ${PREFIX}/share/icons/hicolor/scalable/apps/tovenar.svg svg)
  if(NOT svg MATCHES "<svg[ \t\r\n]")
    fail("the scalable icon is not an SVG picture")
  endif()
endif()

# The desktop entry, line by line.
function(expect_line text)
  string(FIND "\n${desktop_text}\n" "\n${text}\n" position)
  if(position EQUAL -1)
    fail("${desktop_file} lacks the line \"${text}\"")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()
if(EXISTS ${PREFIX}/${desktop_file})
  file(READ ${PREFIX}/${desktop_file} desktop_text)
  expect_line("Name=Kestrom Tovenar")
  # Open with: the files chosen in the file manager reach the program.
  expect_line("Exec=tovenar %F")
  expect_line("Icon=tovenar")
  expect_line("Categories=AudioVideo;Video;AudioVideoEditing;")
  # Only what the program converts: no sound-only types.
  expect_line("MimeType=video/x-msvideo;video/mpeg;video/mp4;video/3gpp;video/quicktime;")
  if(NOT "\n${desktop_text}" MATCHES "\nComment=[^\n]+\n")
    fail("${desktop_file} has no one-line Comment")
  endif()

  execute_process(COMMAND ${desktop_file_validate} ${PREFIX}/${desktop_file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("desktop-file-validate rejects ${desktop_file}:\n${out}")
  endif()
endif()

if(EXISTS ${PREFIX}/${metainfo_file})
  file(READ ${PREFIX}/${metainfo_file} metainfo)
  string(FIND "${metainfo}" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" at)
  if(at EQUAL -1)
    fail("the metainfo does not launch ${APP_ID}.desktop")
  endif()
  if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"")
    fail("the metainfo has no dated release ${VERSION}")
  endif()
  if(metainfo MATCHES "@[A-Z_]+@")
    fail("the metainfo holds an unreplaced @VARIABLE@")
  endif()

  execute_process(COMMAND ${appstreamcli} validate --no-net ${PREFIX}/${metainfo_file}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate rejects ${metainfo_file}:\n${out}")
  endif()
  # The same as an installed tree: the metainfo together with the entry it names.
  execute_process(COMMAND ${appstreamcli} validate-tree --no-net ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate-tree rejects the installation:\n${out}")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "The installation in ${PREFIX} is not right:${failures}")
endif()
list(JOIN installed "\n  " text)
message(STATUS "Installed and checked in ${PREFIX}:\n  ${text}")
