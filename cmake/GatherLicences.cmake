# Fills the licence folder beside the program with the copyright files of the
# system packages it is built from and loads: every shared library that the
# given binaries link (ldd), and the packages that own the given other files
# (headers compiled into the program). Run as
#   cmake -DOUTPUT_DIR=<folder> -DBINARIES=<a;b> -DFILES=<c;d> -DSTAMP=<file>
#         -P GatherLicences.cmake
# A package's text is copied to "<package>.txt"; texts of packages that are no
# longer used are removed.
cmake_minimum_required(VERSION 3.16)

if(NOT OUTPUT_DIR)
  message(FATAL_ERROR "OUTPUT_DIR is not set")
endif()

find_program(LDD_PROGRAM ldd)
find_program(DPKG_QUERY_PROGRAM dpkg-query)
if(NOT LDD_PROGRAM OR NOT DPKG_QUERY_PROGRAM)
  message(FATAL_ERROR "ldd and dpkg-query are needed to gather the licence texts")
endif()

set(files_to_look_up ${FILES})
foreach(binary IN LISTS BINARIES)
  if(NOT EXISTS "${binary}")
    continue()
  endif()
  list(APPEND files_to_look_up "${binary}")
  execute_process(COMMAND ${LDD_PROGRAM} "${binary}" OUTPUT_VARIABLE linked RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ldd failed on ${binary}")
  endif()
  string(REGEX MATCHALL "=> (/[^ \n]+)" resolved "${linked}")
  foreach(entry IN LISTS resolved)
    string(REGEX REPLACE "^=> " "" library "${entry}")
    list(APPEND files_to_look_up "${library}")
  endforeach()
  # The loader itself has no arrow.
  string(REGEX MATCHALL "\n[ \t]*(/[^ \n]+) \\(" loaders "\n${linked}")
  foreach(entry IN LISTS loaders)
    string(REGEX REPLACE "^\n[ \t]*([^ ]+) \\($" "\\1" loader "${entry}")
    list(APPEND files_to_look_up "${loader}")
  endforeach()
endforeach()

# The package database knows a file under one of its names: the one given,
# the link's target, and the same with or without the /usr prefix.
set(candidates)
foreach(path IN LISTS files_to_look_up)
  get_filename_component(real "${path}" REALPATH)
  foreach(name IN ITEMS "${path}" "${real}")
    list(APPEND candidates "${name}")
    if(name MATCHES "^/usr(/.*)$")
      list(APPEND candidates "${CMAKE_MATCH_1}")
    else()
      list(APPEND candidates "/usr${name}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES candidates)

set(packages)
if(candidates)
  # Files of the build itself belong to no package: dpkg-query says so on
  # stderr and the answer for the others stands.
  execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S ${candidates}
                  OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REPLACE "\n" ";" owner_lines "${owners}")
  foreach(line IN LISTS owner_lines)
    if(line MATCHES "^([^ ]+): /")
      # "a, b: /path" when several packages share a path; ":arch" dropped.
      string(REPLACE "," ";" names "${CMAKE_MATCH_1}")
      foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        string(REGEX REPLACE ":.*$" "" name "${name}")
        list(APPEND packages "${name}")
      endforeach()
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
if(NOT packages)
  message(FATAL_ERROR "no package owns any of the program's libraries")
endif()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
set(written)
foreach(package IN LISTS packages)
  set(source "/usr/share/doc/${package}/copyright")
  if(NOT EXISTS "${source}")
    message(WARNING "${package} has no copyright file at ${source}")
    continue()
  endif()
  file(READ "${source}" text)
  set(target "${OUTPUT_DIR}/${package}.txt")
  set(old "")
  if(EXISTS "${target}")
    file(READ "${target}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${target}.part" "${text}")
    file(RENAME "${target}.part" "${target}")
  endif()
  list(APPEND written "${package}.txt")
endforeach()

file(GLOB present RELATIVE "${OUTPUT_DIR}" "${OUTPUT_DIR}/*")
foreach(name IN LISTS present)
  if(NOT name IN_LIST written)
    file(REMOVE "${OUTPUT_DIR}/${name}")
  endif()
endforeach()

list(LENGTH written count)
message(STATUS "Licence texts of ${count} packages in ${OUTPUT_DIR}")
if(STAMP)
  file(WRITE "${STAMP}" "${written}\n")
endif()
