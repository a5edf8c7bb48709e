# The WebAssembly build's settings, included by the top CMakeLists.txt under Emscripten's toolchain.
# The C and C++ libraries come from build/web-deps (scripts/setup-web builds them from their Debian
# sources); the host's own headers and libraries are never searched.
set(KIKO_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where scripts/setup-web built the web libraries")
foreach(lib sqlite3 fmtlib spdlog bullet recastnavigation cpp-httplib)
  if(NOT EXISTS "${KIKO_WEB_DEPS}/stamps/${lib}")
    message(FATAL_ERROR "${lib} is not built for the web in ${KIKO_WEB_DEPS}: run scripts/setup-web first")
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH "${KIKO_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${KIKO_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${KIKO_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Threads: Web Workers on a shared memory (the page needs cross-origin isolation, scripts/serve-web
# sends its headers). Exceptions: the game catches its own (bad data, bad options). Tail calls:
# the coroutines hand over to each other by one (symmetric transfer).
add_compile_options(-pthread -fexceptions -mtail-call)
add_link_options(-pthread -fexceptions -mtail-call)

# The header-only libraries, one folder each under build/web-deps/include (Debian's headers).
foreach(target nlohmann_json::nlohmann_json CLI11::CLI11 glm::glm PkgConfig::HTTPLIB)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${KIKO_WEB_DEPS}/include")
endforeach()

# CMake knows no whole-archive link for Emscripten; its linker (wasm-ld) takes GNU ld's flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The pieces of the C++20 library that Emscripten's libc++ lacks, ahead of every source file;
# coroutines come from <experimental/coroutine> there (platform/engine/Coroutine.h).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/LibcxxCompat.h" -Wno-deprecated-experimental-coroutine)

# The window (kiko-play in the page, on the web preset's KIKO_WINDOW): SDL2 and Dear ImGui from
# build/web-deps through pkg-config, the stb headers in their folder there, and OpenGL ES 3.0 as
# WebGL 2 through Emscripten's own headers in place of libepoxy.
if(KIKO_WINDOW)
  foreach(lib libsdl2 imgui stb)
    if(NOT EXISTS "${KIKO_WEB_DEPS}/stamps/${lib}")
      message(FATAL_ERROR "${lib} is not built for the web in ${KIKO_WEB_DEPS}: run scripts/setup-web first")
    endif()
  endforeach()
  add_library(PkgConfig::STB INTERFACE IMPORTED)
  target_include_directories(PkgConfig::STB INTERFACE "${KIKO_WEB_DEPS}/include/stb")
  target_link_libraries(PkgConfig::STB INTERFACE "${KIKO_WEB_DEPS}/lib/libstb.a")
  add_library(kiko_gl INTERFACE)
  target_compile_definitions(kiko_gl INTERFACE KIKO_GL_ES)
  target_link_options(kiko_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
endif()
