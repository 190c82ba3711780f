# The graphic Form 1040's data: tools/fontc renders the fonts of
# data/graphic/FONTS.fnt from the DejaVu outline fonts with FreeType into
# generated/graphic_fonts.cpp (and the metrics tools/pagec reads), then
# tools/pagec compiles data/graphic/<NAME>.pg into generated/graphic_pages.cpp.
# Both stop the build with "file:line: message" when a source is refused.
find_package(Freetype REQUIRED)
find_path(ORVATA_DEJAVU_DIR DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
  NO_DEFAULT_PATH)
if(NOT ORVATA_DEJAVU_DIR)
  message(FATAL_ERROR "The DejaVu fonts are missing (Debian package fonts-dejavu-core)")
endif()

add_executable(fontc ${CMAKE_SOURCE_DIR}/tools/fontc.cpp)
target_include_directories(fontc PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(fontc PRIVATE Freetype::Freetype)
add_executable(pagec ${CMAKE_SOURCE_DIR}/tools/pagec.cpp)
target_include_directories(pagec PRIVATE ${CMAKE_SOURCE_DIR})

set(fonts_source ${CMAKE_SOURCE_DIR}/data/graphic/FONTS.fnt)
set(fonts_generated ${CMAKE_BINARY_DIR}/generated/graphic_fonts.cpp)
set(fonts_metrics ${CMAKE_BINARY_DIR}/generated/graphic_font_metrics.txt)
add_custom_command(
  OUTPUT ${fonts_generated} ${fonts_metrics}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND fontc --fontdir ${ORVATA_DEJAVU_DIR} --out ${fonts_generated} --metrics ${fonts_metrics} ${fonts_source}
  DEPENDS fontc ${fonts_source}
  COMMENT "Rendering the graphic Form 1040 fonts"
  VERBATIM)

file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/graphic/*.pg)
set(pages_generated ${CMAKE_BINARY_DIR}/generated/graphic_pages.cpp)
add_custom_command(
  OUTPUT ${pages_generated}
  COMMAND pagec --metrics ${fonts_metrics} --out ${pages_generated} ${page_sources}
  DEPENDS pagec ${page_sources} ${fonts_metrics}
  COMMENT "Compiling the graphic Form 1040 page images"
  VERBATIM)
add_custom_target(graphic_data DEPENDS ${fonts_generated} ${pages_generated})
set(ORVATA_FONT_METRICS_FILE ${fonts_metrics} CACHE INTERNAL "the font metrics the page compiler reads")

list(APPEND ORVATA_GENERATED_SRC ${fonts_generated} ${pages_generated})
list(APPEND ORVATA_GENERATED_DEPS graphic_data)

# The graphic tests run the page compiler on bad sources with these metrics.
function(orvata_pagec_for_tests)
  if(TARGET orvata_tests)
    target_compile_definitions(orvata_tests PRIVATE ORVATA_PAGEC="$<TARGET_FILE:pagec>"
                               ORVATA_FONTC="$<TARGET_FILE:fontc>" ORVATA_FONT_METRICS="${ORVATA_FONT_METRICS_FILE}"
                               ORVATA_DEJAVU_DIR="${ORVATA_DEJAVU_DIR}")
    add_dependencies(orvata_tests pagec fontc)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvata_pagec_for_tests)
