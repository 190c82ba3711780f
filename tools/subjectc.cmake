# Subject index compiler: data/subjects/SUBJECTS.idx -> generated/subjects_data.cpp
# with the form names, the subjects and the sorted keyword index; each
# subject is checked against the screen table and the screen sources. The
# build stops with "file:line: message" when the source is refused.
add_executable(subjectc ${CMAKE_SOURCE_DIR}/tools/subjectc.cpp)
target_include_directories(subjectc PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB subject_screen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/screens/*.scr)
set(subjects_source ${CMAKE_SOURCE_DIR}/data/subjects/SUBJECTS.idx)
set(subjects_generated ${CMAKE_BINARY_DIR}/generated/subjects_data.cpp)
add_custom_command(
  OUTPUT ${subjects_generated}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND subjectc --screens ${CMAKE_SOURCE_DIR}/data/screens --out ${subjects_generated} ${subjects_source}
  DEPENDS subjectc ${subjects_source} ${subject_screen_sources} ${CMAKE_SOURCE_DIR}/core/order.h
  COMMENT "Compiling the subject index"
  VERBATIM)
add_custom_target(subjects_data DEPENDS ${subjects_generated})

list(APPEND ORVATA_GENERATED_SRC ${subjects_generated})
list(APPEND ORVATA_GENERATED_DEPS subjects_data)

# The subject index tests run the compiler on bad sources; they find it
# through ORVATA_SUBJECTC.
function(orvata_subjectc_for_tests)
  if(TARGET orvata_tests)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_SUBJECTC="$<TARGET_FILE:subjectc>")
    add_dependencies(orvata_tests subjectc)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_subjectc_for_tests)
