# The browser build (emscripten): the same targets as the desktop, with the
# libraries taken from the wasm prefix that scripts/build-web fills.
set(KAVRIN_WEB_PREFIX "$ENV{HOME}/.cache/kavrin-web/prefix" CACHE PATH "wasm libraries built by scripts/build-web")
if(NOT EXISTS "${KAVRIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${KAVRIN_WEB_PREFIX}: run scripts/build-web")
endif()
set(KAVRIN_SDL ON)
set(KAVRIN_BENCH OFF)
set(ENV{PKG_CONFIG_LIBDIR} "${KAVRIN_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# C++ exceptions are off in emscripten unless asked for at compile and link time;
# the content binder and the frame loop rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has only <experimental/coroutine>: a shim brings it in as <coroutine>.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_compile_definitions(KAVRIN_WEB=1)

# Header-only libraries.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${KAVRIN_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KAVRIN_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED)  # no threads in the page

# kavrin_web_pkg(TARGET modules...): a static link of pkg-config modules.
function(kavrin_web_pkg target)
  pkg_check_modules(_P REQUIRED ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${_P_STATIC_INCLUDE_DIRS} ${_P_INCLUDE_DIRS})
  target_link_directories(${target} INTERFACE ${_P_STATIC_LIBRARY_DIRS})
  target_link_libraries(${target} INTERFACE ${_P_STATIC_LIBRARIES})
  target_compile_options(${target} INTERFACE ${_P_STATIC_CFLAGS_OTHER})
endfunction()

kavrin_web_pkg(PkgConfig::SDL2 sdl2 SDL2_ttf SDL2_image)
kavrin_web_pkg(PkgConfig::SNDFILE sndfile)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL2 needs no loader
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)
# The recogniser: the platform folder finds these through pkg-config.
pkg_check_modules(POCKETSPHINX QUIET pocketsphinx sphinxbase)
