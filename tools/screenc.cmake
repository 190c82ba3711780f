# Screen compiler: data/screens/<NAME>.scr -> generated/screens_data.cpp with
# the packed images and field descriptors of the 109 screens; names of slots
# and text positions are found in data/schemas. The build stops with
# "file:line: message" when a source is refused.
add_executable(screenc ${CMAKE_SOURCE_DIR}/tools/screenc.cpp)
target_include_directories(screenc PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB screen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/screens/*.scr)
file(GLOB schema_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/schemas/*.sch)
set(screens_generated ${CMAKE_BINARY_DIR}/generated/screens_data.cpp)
add_custom_command(
  OUTPUT ${screens_generated} ${CMAKE_BINARY_DIR}/generated/screen_counts.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND screenc --schemas ${CMAKE_SOURCE_DIR}/data/schemas --out ${screens_generated} ${CMAKE_SOURCE_DIR}/data/screens
  DEPENDS screenc ${screen_sources} ${schema_sources} ${CMAKE_SOURCE_DIR}/core/order.h
  COMMENT "Compiling the screen sources"
  VERBATIM)
add_custom_target(screens_data DEPENDS ${screens_generated})

list(APPEND ORVATA_GENERATED_SRC ${screens_generated})
list(APPEND ORVATA_GENERATED_DEPS screens_data)

# The screen tests run the compiler on bad sources; they find it through
# ORVATA_SCREENC. The test target is made later, so this runs at the end of
# the top directory.
function(orvata_screenc_for_tests)
  if(TARGET orvata_tests)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_SCREENC="$<TARGET_FILE:screenc>")
    add_dependencies(orvata_tests screenc)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_screenc_for_tests)
