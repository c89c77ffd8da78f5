# Installs the game into a scratch prefix and runs it from there, from another working folder:
# it must find the installed assets (not the source tree's), and the desktop entry and the icon
# must be in place. Run by ctest with -DBUILD=... -DPREFIX=... -DWORK=...
file(REMOVE_RECURSE "${PREFIX}" "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
foreach(f bin/furrow share/furrow/assets/scenes/GameMap.json share/furrow/assets/scenes/scenes.json
          share/applications/furrow.desktop share/icons/hicolor/scalable/apps/furrow.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/furrow.desktop" entry)
if(NOT entry MATCHES "\nExec=furrow\n" OR NOT entry MATCHES "\nIcon=furrow\n")
  message(FATAL_ERROR "the desktop entry does not start the game by name with its icon")
endif()

execute_process(COMMAND "${PREFIX}/bin/furrow" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^furrow [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version: ${rc} ${version}")
endif()
# XDG_DATA_HOME keeps the run's log and store out of the user's own folder.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env XDG_DATA_HOME=${WORK}/data
                        "${PREFIX}/bin/furrow" --headless --scene GameMap --seconds 0.5
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run (${rc}):\n${log}")
endif()
get_filename_component(real_prefix "${PREFIX}" REALPATH)
if(NOT log MATCHES "assets: ${real_prefix}/share/furrow/assets")
  message(FATAL_ERROR "the installed game did not read its installed assets:\n${log}")
endif()
# --quiet: the same run says nothing on stderr.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env XDG_DATA_HOME=${WORK}/data
                        "${PREFIX}/bin/furrow" --headless --scene GameMap --seconds 0.2 --quiet
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE quiet_log)
if(NOT rc EQUAL 0 OR NOT quiet_log STREQUAL "")
  message(FATAL_ERROR "--quiet run: ${rc}, stderr:\n${quiet_log}")
endif()
