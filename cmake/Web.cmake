# The browser build (emscripten): the same targets as the desktop, with the
# libraries taken from the wasm prefix that scripts/build-web fills.
set(KAVRIN_WEB_PREFIX "$ENV{HOME}/.cache/kavrin-web/prefix" CACHE PATH "wasm libraries built by scripts/build-web")
if(NOT EXISTS "${KAVRIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${KAVRIN_WEB_PREFIX}: run scripts/build-web")
endif()
set(KAVRIN_SDL ON)
set(KAVRIN_BENCH OFF)
set(ENV{PKG_CONFIG_LIBDIR} "${KAVRIN_WEB_PREFIX}/lib/pkgconfig")
# pkg-config names libraries (-lpocketsphinx); they are found here.
link_directories(${KAVRIN_WEB_PREFIX}/lib)
set(ENV{PKG_CONFIG_PATH} "")

# C++ exceptions are off in emscripten unless asked for at compile and link time;
# the content binder and the frame loop rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has only <experimental/coroutine>: a shim brings it in as <coroutine>.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
# clang 14 warns that it finds them through std::experimental: that is the shim.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_definitions(KAVRIN_WEB=1)

# Header-only libraries.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${KAVRIN_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KAVRIN_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED)  # no threads in the page

# The static libraries, in link order (their own .pc files do not all name
# their dependencies).
function(kavrin_web_libs target)
  set(_libs)
  foreach(l ${ARGN})
    if(NOT EXISTS "${KAVRIN_WEB_PREFIX}/lib/lib${l}.a")
      message(FATAL_ERROR "${KAVRIN_WEB_PREFIX}/lib/lib${l}.a is missing: run scripts/build-web")
    endif()
    list(APPEND _libs "${KAVRIN_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${KAVRIN_WEB_PREFIX}/include ${KAVRIN_WEB_PREFIX}/include/SDL2)
  target_link_libraries(${target} INTERFACE ${_libs})
endfunction()
kavrin_web_libs(PkgConfig::SDL2 SDL2_ttf SDL2_image SDL2 freetype png16 jpeg z)
kavrin_web_libs(PkgConfig::SNDFILE sndfile vorbisenc vorbisfile vorbis FLAC opus ogg)
kavrin_web_libs(PkgConfig::LIBARCHIVE archive z)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL2 needs no loader
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)
# The recogniser: the platform folder finds these through pkg-config.
pkg_check_modules(POCKETSPHINX QUIET pocketsphinx sphinxbase)
# The scenes library registers itself from static initialisers: linked whole.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
