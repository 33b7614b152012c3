option(HOVERFARE_TESTS "Build the tests" ON)
option(HOVERFARE_WERROR "Treat warnings as errors" OFF)
option(HOVERFARE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(HOVERFARE_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(HOVERFARE_BENCH "Build the benchmarks" ON)

# Warnings for our own targets only; third-party headers come in as SYSTEM.
set(HOVERFARE_WARNINGS
    -Wall -Wextra -Wformat=2 -Werror=format-nonliteral -Werror=format-security
    -Wno-unused-parameter)
if(HOVERFARE_WERROR)
  list(APPEND HOVERFARE_WARNINGS -Werror)
endif()

# A fuzz build instruments every library for coverage, so the fuzzers see into the kernel, the
# level map and the readers, not only their own sources. With HOVERFARE_SANITIZE as well, one tree
# holds the tests and the fuzz targets on the same libraries (tools/test.sh); a fuzz build is
# sanitized anyway, so its flags are the ones below.
if(HOVERFARE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HOVERFARE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HOVERFARE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # gcc's array-index check (-fsanitize=bounds, part of "undefined") misreports a call through a
  # member-function pointer read from an array element: (this->*m_states[s].Uninit)() with s below
  # 17 was reported as "index <a pointer's low half> out of bounds for type 'StateRecord [17]'" at
  # every quit, and the same call through a reference to the element is not. That check is off for
  # gcc; the address sanitizer still catches an index that leaves the object, and clang (tools/test.sh,
  # CI) keeps the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-sanitize=bounds)
  endif()
endif()

# Shared libraries and modules must resolve every symbol at link time. (Clang leaves the sanitizer
# runtime to the executable, so its sanitized shared libraries cannot be checked this way.)
if(NOT ((HOVERFARE_SANITIZE OR HOVERFARE_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
add_link_options($<$<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>:-Wl,--no-undefined>)
endif()
