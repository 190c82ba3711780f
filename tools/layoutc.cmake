# Layout compiler: data/layouts/<NAME>.lay -> generated/layouts_data.cpp with
# the byte code and section-offset table of every print layout; names of
# slots and text positions are found in data/schemas. The build stops with
# "file:line: message" when a source is refused.
add_executable(layoutc ${CMAKE_SOURCE_DIR}/tools/layoutc.cpp)
target_include_directories(layoutc PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB layout_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/layouts/*.lay)
file(GLOB schema_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/schemas/*.sch)
set(layouts_generated ${CMAKE_BINARY_DIR}/generated/layouts_data.cpp)
add_custom_command(
  OUTPUT ${layouts_generated} ${CMAKE_BINARY_DIR}/generated/layout_counts.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND layoutc --schemas ${CMAKE_SOURCE_DIR}/data/schemas --out ${layouts_generated} ${CMAKE_SOURCE_DIR}/data/layouts
  DEPENDS layoutc ${layout_sources} ${schema_sources} ${CMAKE_SOURCE_DIR}/core/order.h
  COMMENT "Compiling the print layout sources"
  VERBATIM)
add_custom_target(layouts_data DEPENDS ${layouts_generated})

list(APPEND ORVATA_GENERATED_SRC ${layouts_generated})
list(APPEND ORVATA_GENERATED_DEPS layouts_data)

# The layout tests run the compiler on bad sources; they find it through
# ORVATA_LAYOUTC. The test target is made later, so this runs at the end of
# the top directory.
function(orvata_layoutc_for_tests)
  if(TARGET orvata_tests)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_LAYOUTC="$<TARGET_FILE:layoutc>")
    add_dependencies(orvata_tests layoutc)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_layoutc_for_tests)
