# Build-wide settings shared by the release, the Wine test build and the native sanitizer build.

set(VANTOR_NATIVE OFF)
if(NOT WIN32)
  set(VANTOR_NATIVE ON)
endif()

set(_tests_default OFF)
if(VANTOR_NATIVE OR CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(_tests_default ON)
endif()
option(VANTOR_TESTS "Build the tests" ${_tests_default})
set(VANTOR_NATIVE_BUILD_DIR "" CACHE PATH "Native sanitizer build tree whose tests join this tree's run")
set(VANTOR_RELEASE_BUILD_DIR "" CACHE PATH "i686 release tree whose import tables are checked")

if(WIN32)
  # XP is the oldest target; anything newer is looked up at run time.
  add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0500 NOMINMAX STRICT)
  # No MinGW runtime DLL beside the program.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The release ships without the symbols and the runtime's debug sections: half the size.
  add_link_options($<$<CONFIG:Release>:-s>)
  # Sections aligned in the file as in memory: Wine then maps an image as Windows does and only
  # the pages touched count as working set; with the usual 512-byte file alignment it reads
  # the whole file into memory.
  add_link_options(-Wl,--file-alignment,4096,--section-alignment,4096)
  # Its sources are named relative to the tree (assertion texts, __FILE__), so no folder of the
  # machine that built it goes into a shipped file. The build tree lies inside the source tree:
  # the later, longer prefix is the one that applies.
  set(_release_cxx $<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:C,CXX>>)
  add_compile_options($<${_release_cxx}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
                      $<${_release_cxx}:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)
endif()

if(VANTOR_NATIVE)
  set(VANTOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${VANTOR_SANITIZE_FLAGS} -g)
  add_link_options(${VANTOR_SANITIZE_FLAGS})
endif()

# A library that fuzzers reach is compiled with coverage in the native tree: libFuzzer sees only
# code built so, and would otherwise fuzz its parsers blind.
function(vantor_fuzz_coverage target)
  if(VANTOR_NATIVE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A .def kept with the i686 __stdcall decoration (name@bytes) as `output`, for this tree's
# architecture: x86-64 has no decoration, so there the @bytes go.
function(vantor_def_for_arch source output)
  set(def ${source})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    file(READ ${source} text)
    string(REGEX REPLACE "@[0-9]+ @" " @" text "${text}")
    get_filename_component(name ${source} NAME)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${name})
    # Rewritten only when it changes: a new date would make every importer relink at each configure.
    file(WRITE ${def}.written "${text}")
    configure_file(${def}.written ${def} COPYONLY)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  set(${output} ${def} PARENT_SCOPE)
endfunction()

function(vantor_warnings target)
  # C and C++ only: a target's resource script goes to windres, which knows none of these.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wshadow -Werror>)
endfunction()

# Gives a shipped Windows binary its version resource (product, description, version, copyright),
# a program also its manifest, and, with ICON, the icon Explorer shows.
# The manifest asks for no elevation (asInvoker): the program starts from the user's Run key,
# where Vista and later block any program that asks for it. It declares Vista to 8.1 but not
# Windows 10, which would make GetVersionEx report 10 where the settings' hive follows major
# version 6 (8.1 and later then report 6.3). Windows XP reads it too: trustInfo has a namespace
# of its own (XP rejects it in the assembly's), declared once on the element (two declarations
# on one element crash XP SP2's parser), and XP skips the compatibility section.
function(vantor_windows_resources target description)
  cmake_parse_arguments(R "" "ICON" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(VANTOR_FILE_DESCRIPTION "${description}")
  set(VANTOR_RESOURCE_LINES "")
  set(inputs ${R_ICON})
  if(R_ICON)
    string(APPEND VANTOR_RESOURCE_LINES "1 ICON \"${R_ICON}\"\n")
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(VANTOR_ORIGINAL_FILENAME ${name}.exe)
    set(VANTOR_FILE_TYPE VFT_APP)
    set(VANTOR_ASSEMBLY_NAME ${name})
    set(VANTOR_ASSEMBLY_ARCHITECTURE x86)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(VANTOR_ASSEMBLY_ARCHITECTURE amd64)
    endif()
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Application.manifest.in ${manifest} @ONLY)
    string(APPEND VANTOR_RESOURCE_LINES "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"\n")
    list(APPEND inputs ${manifest})
  else()
    set(VANTOR_ORIGINAL_FILENAME ${name}.dll)
    set(VANTOR_FILE_TYPE VFT_DLL)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Resources.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${inputs}")
  target_sources(${target} PRIVATE ${script})
endfunction()
