# Delivered data files: mkdata writes TOPTN.DAT (from data/options.txt) and
# TPREP.DAT (20 free preparer records) into ${CMAKE_BINARY_DIR}/data through
# the program's own writers, which are compiled into the tool. The core
# library depends on the files, so every build of the program makes them.
add_executable(mkdata ${CMAKE_CURRENT_SOURCE_DIR}/mkdata.cpp ${CMAKE_SOURCE_DIR}/storage/prefs.cpp
  ${CMAKE_SOURCE_DIR}/storage/error.cpp)
target_include_directories(mkdata PRIVATE ${CMAKE_SOURCE_DIR})

set(ORVATA_DATA_DIR ${CMAKE_BINARY_DIR}/data)
add_custom_command(
  OUTPUT ${ORVATA_DATA_DIR}/TOPTN.DAT ${ORVATA_DATA_DIR}/TPREP.DAT
  COMMAND mkdata ${CMAKE_SOURCE_DIR}/data/options.txt ${ORVATA_DATA_DIR}
  DEPENDS mkdata ${CMAKE_SOURCE_DIR}/data/options.txt
  COMMENT "Writing the delivered TOPTN.DAT and TPREP.DAT"
  VERBATIM)
add_custom_target(orvata_data ALL DEPENDS ${ORVATA_DATA_DIR}/TOPTN.DAT ${ORVATA_DATA_DIR}/TPREP.DAT)
list(APPEND ORVATA_GENERATED_DEPS orvata_data)
