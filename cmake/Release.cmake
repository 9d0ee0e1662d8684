# The release archive, Vantor-<version>-win32.zip, made in the i686 tree with everything else:
# the program and the library at the top, the images and language files, README.txt, the SDK in
# sdk/, and the virtual board's stand-ins and tools in virtual-board/, never beside the program.
if(NOT WIN32 OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()

find_program(VANTOR_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(VANTOR_ARCHIVE ${CMAKE_BINARY_DIR}/Vantor-${PROJECT_VERSION}-win32.zip)
configure_file(${PROJECT_SOURCE_DIR}/resources/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)

set(bin ${CMAKE_BINARY_DIR}/bin)
set(virtual_board VdAcpi Lull imgrw vdsysctrl vdbutton vdboard vdlull)
set(entries
  Vantor.exe=$<TARGET_FILE:Vantor> ClOcLib.dll=$<TARGET_FILE:ClOcLib> README.txt=${CMAKE_BINARY_DIR}/README.txt
  Resource=${bin}/Resource LangFiles=${bin}/LangFiles sdk=${CMAKE_BINARY_DIR}/sdk
  virtual-board/VdAcpiBoard.txt=${bin}/VdAcpiBoard.txt)
foreach(target ${virtual_board})
  list(APPEND entries virtual-board/$<TARGET_FILE_NAME:${target}>=$<TARGET_FILE:${target}>)
endforeach()

# Packed afresh at every build: it takes a second, and the copied folders carry no dependencies.
add_custom_target(release_archive ALL
  COMMAND ${VANTOR_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/pack-release.py ${VANTOR_ARCHIVE} ${entries}
  COMMENT "Packing ${VANTOR_ARCHIVE}"
  VERBATIM)
add_dependencies(release_archive Vantor ClOcLib cloclib_sdk resources ${virtual_board})
