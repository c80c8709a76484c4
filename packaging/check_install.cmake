# Installs the build into a scratch prefix and fails unless a workstation would get what it
# needs: the programs, a valid menu entry, the icon the entry names, and the database schema.
#
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> [-DEXPECT_BATCH=ON] -P check_install.cmake
cmake_minimum_required(VERSION 3.21)

foreach(var BUILD_DIR PREFIX)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "check_install.cmake: ${var} is not given")
    endif()
endforeach()

# Start from an empty prefix, so files left by an earlier run cannot make a check pass.
file(REMOVE_RECURSE "${PREFIX}")

execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(programs bin/tabel)
if(EXPECT_BATCH)
    list(APPEND programs bin/tabel-batch)
endif()
set(desktop share/applications/tabel.desktop)
set(icon share/icons/hicolor/scalable/apps/tabel.svg)

set(missing)
foreach(f IN LISTS programs ITEMS ${desktop} ${icon} share/tabel/schema.sql share/tabel/demo.sql)
    if(NOT EXISTS "${PREFIX}/${f}" OR IS_DIRECTORY "${PREFIX}/${f}")
        list(APPEND missing "${f}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed under ${PREFIX}: ${missing}")
endif()

# A program that is there but cannot be started is no better than a missing one.
foreach(f IN LISTS programs)
    execute_process(COMMAND test -x "${PREFIX}/${f}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${f} is installed without permission to run")
    endif()
endforeach()

# The menu shows the entry only when it validates; hints and warnings are printed too and
# count as failures here, so the entry stays clean.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate not found (Debian package desktop-file-utils; scripts/deps installs it)")
endif()
execute_process(
    COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/${desktop}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate rejects ${desktop} (${rc}):\n${out}${err}")
endif()

# The entry must start the installed program and name the installed icon.
file(STRINGS "${PREFIX}/${desktop}" entry ENCODING UTF-8)
foreach(line "Exec=tabel" "Icon=tabel" "Name=Табель")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "${desktop} has no line \"${line}\"")
    endif()
endforeach()

# The icon is the drawing itself, not an empty or broken file.
file(READ "${PREFIX}/${icon}" svg)
if(NOT svg MATCHES "<svg[ \t\r\n]" OR NOT svg MATCHES "</svg>[ \t\r\n]*$")
    message(FATAL_ERROR "${icon} is not an SVG drawing")
endif()

message(STATUS "installed layout under ${PREFIX} is complete")
