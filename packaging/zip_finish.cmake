# Run by cpack on a finished ZIP. CPack adds the files in the order the file system lists
# them and gives each entry the builder's user and group, so two builds of one commit could
# differ. Info-ZIP's zip writes the ZIP again from the staged files: in name order, without
# extra fields (-X: no owner, no times beyond the entry's own), each dated by
# SOURCE_DATE_EPOCH, which zip writes as local time, here UTC.

cmake_policy(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()

find_program(VELKORIN_ZIP zip REQUIRED)
get_filename_component(stage_parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${stage_parent}"
  "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
list(JOIN entries "\n" listing)
set(listing_file "${CPACK_TOPLEVEL_DIRECTORY}/zip-entries")
file(WRITE "${listing_file}" "${listing}\n")

execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${entries}
  WORKING_DIRECTORY "${stage_parent}" COMMAND_ERROR_IS_FATAL ANY)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE "${package}")
  execute_process(COMMAND "${VELKORIN_ZIP}" -q -X -D "${package}" -@
    INPUT_FILE "${listing_file}" WORKING_DIRECTORY "${stage_parent}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
