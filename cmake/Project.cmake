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

function(vantor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
endfunction()
