# The user manual: data/ORVA93.MAN is checked and copied to
# ${CMAKE_BINARY_DIR}/data/ORVA93.MAN, beside the other delivered files.
# The same file is the check itself when run as a script:
#   cmake -DMANUAL_SOURCE=<manual> [-DMANUAL_OUTPUT=<copy>] -P manual.cmake
# A manual is refused (the build stops with the reason) when it is 64 KB or
# larger (the file format keeps every line position within 16 bits), when its first
# line is not the number of text lines after it, when a line is wider than
# the viewer's 68 columns or holds a tab, or when a page (lines up to a form
# feed) has more than 55 lines, which would run past the printed page's foot.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(SET CMP0007 NEW)  # list operations keep empty lines
  if(NOT MANUAL_SOURCE)
    message(FATAL_ERROR "manual check: MANUAL_SOURCE not given")
  endif()
  if(MANUAL_OUTPUT)
    file(REMOVE "${MANUAL_OUTPUT}")
  endif()
  if(NOT EXISTS "${MANUAL_SOURCE}")
    message(FATAL_ERROR "${MANUAL_SOURCE}: manual not found")
  endif()
  file(SIZE "${MANUAL_SOURCE}" manual_size)
  if(manual_size GREATER_EQUAL 65536)
    message(FATAL_ERROR "${MANUAL_SOURCE}: ${manual_size} bytes, a manual must be smaller than 65536")
  endif()
  file(READ "${MANUAL_SOURCE}" text)
  string(ASCII 12 ff)

  # First line: the count of the lines after it.
  string(REGEX MATCH "^[^\n]*" first "${text}")
  string(REGEX REPLACE "\r$" "" first "${first}")
  if(NOT first MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${MANUAL_SOURCE}:1: the first line must be the number of text lines, not \"${first}\"")
  endif()
  string(REGEX REPLACE "[^\n]" "" feeds "${text}")
  string(LENGTH "${feeds}" line_count)
  if(NOT text MATCHES "\n$")
    math(EXPR line_count "${line_count} + 1")  # a last line without its line feed
  endif()
  math(EXPR text_lines "${line_count} - 1")
  if(NOT first EQUAL text_lines)
    message(FATAL_ERROR "${MANUAL_SOURCE}:1: the first line says ${first} lines, the manual has ${text_lines}")
  endif()

  string(ASCII 9 tab)
  string(FIND "${text}" "${tab}" tab_at)
  if(NOT tab_at EQUAL -1)
    message(FATAL_ERROR "${MANUAL_SOURCE}: a tab at byte ${tab_at}; the viewer shows tabs as symbols, use blanks")
  endif()
  string(REPEAT "[^\r\n${ff}]" 69 wide_line)
  string(REGEX MATCH "${wide_line}[^\r\n${ff}]*" too_wide "${text}")
  if(too_wide)
    message(FATAL_ERROR "${MANUAL_SOURCE}: a line wider than 68 columns: \"${too_wide}\"")
  endif()

  # Pages: the lines up to and including the one with a form feed, as the
  # printout counts them (the count line is not printed). List separators
  # and brackets in the text are neutralised before it is split into lines.
  string(REPLACE ";" "," lines "${text}")
  string(REPLACE "[" "(" lines "${lines}")
  string(REPLACE "]" ")" lines "${lines}")
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  list(REMOVE_AT lines 0)
  set(page_number 1)
  set(page_lines 0)
  foreach(line IN LISTS lines)
    math(EXPR page_lines "${page_lines} + 1")
    if(page_lines GREATER 55)
      message(FATAL_ERROR "${MANUAL_SOURCE}: page ${page_number} of the file has more than 55 lines")
    endif()
    string(FIND "${line}" "${ff}" ff_at)
    if(NOT ff_at EQUAL -1)
      math(EXPR page_number "${page_number} + 1")
      set(page_lines 0)
    endif()
  endforeach()

  if(MANUAL_OUTPUT)
    get_filename_component(output_dir "${MANUAL_OUTPUT}" DIRECTORY)
    file(MAKE_DIRECTORY "${output_dir}")
    file(COPY_FILE "${MANUAL_SOURCE}" "${MANUAL_OUTPUT}")
  endif()
  return()
endif()

set(manual_source ${CMAKE_SOURCE_DIR}/data/ORVA93.MAN)
set(manual_output ${CMAKE_BINARY_DIR}/data/ORVA93.MAN)
add_custom_command(
  OUTPUT ${manual_output}
  COMMAND ${CMAKE_COMMAND} -DMANUAL_SOURCE=${manual_source} -DMANUAL_OUTPUT=${manual_output}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${manual_source} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Checking the user manual ORVA93.MAN and copying it to the delivered files"
  VERBATIM)
add_custom_target(orvata_manual ALL DEPENDS ${manual_output})
list(APPEND ORVATA_GENERATED_DEPS orvata_manual)

# The manual tests run the check on bad manuals; they find cmake and this
# script through ORVATA_CMAKE and ORVATA_MANUAL_CHECK.
set_property(GLOBAL PROPERTY ORVATA_MANUAL_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(orvata_manual_for_tests)
  if(TARGET orvata_tests)
    get_property(script GLOBAL PROPERTY ORVATA_MANUAL_CHECK_SCRIPT)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_CMAKE="${CMAKE_COMMAND}" ORVATA_MANUAL_CHECK="${script}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_manual_for_tests)
