# Schema compiler: data/schemas/<NAME>.sch -> generated/schema.h with a
# constexpr name for every slot and text field of the records, the return
# totals, the return status characters and the diagnostic codes. The screen
# and layout compilers read the same schemas to resolve the names in their
# sources. The build stops with "file:line: message" when a schema is refused.
add_executable(schemac ${CMAKE_SOURCE_DIR}/tools/schemac.cpp)
target_include_directories(schemac PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB schema_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/schemas/*.sch)
set(schema_generated ${CMAKE_BINARY_DIR}/generated/schema.h)
add_custom_command(
  OUTPUT ${schema_generated}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND schemac --out ${schema_generated} ${CMAKE_SOURCE_DIR}/data/schemas
  DEPENDS schemac ${schema_sources}
  COMMENT "Compiling the record schemas"
  VERBATIM)
add_custom_target(schema_header DEPENDS ${schema_generated})

list(APPEND ORVATA_GENERATED_SRC ${schema_generated})
list(APPEND ORVATA_GENERATED_DEPS schema_header)

# The schema tests run the compiler on bad schemas; they find it through
# ORVATA_SCHEMAC. The test target is made later, so this runs at the end of
# the top directory.
function(orvata_schemac_for_tests)
  if(TARGET orvata_tests)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_SCHEMAC="$<TARGET_FILE:schemac>")
    add_dependencies(orvata_tests schemac)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_schemac_for_tests)
