# The browser build's libraries: SDL2, SDL2_ttf with FreeType, SDL2_image, SDL2_mixer and SQLite built for
# WebAssembly by scripts/web-deps into ORVANTA_WEB_DEPS, and the header-only libraries of Debian's
# packages (JSON, CLI11, fmt, fast_float), seen through a folder that holds only them so that no
# other system header reaches the compiler. Each gets the target name the native build uses.
set(ORVANTA_WEB_DEPS "" CACHE PATH "Folder of the libraries built for the browser (scripts/web-deps)")
if(NOT EXISTS "${ORVANTA_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ORVANTA_WEB_DEPS (${ORVANTA_WEB_DEPS}) holds no complete build of scripts/web-deps")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/header-only")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann CLI fmt fast_float)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

add_library(orvanta_web_headers INTERFACE)
target_include_directories(orvanta_web_headers SYSTEM INTERFACE "${web_headers}")
# fmt is used as headers only: its library is Debian's, built for this machine.
target_compile_definitions(orvanta_web_headers INTERFACE FMT_HEADER_ONLY=1)

add_library(nlohmann_json::nlohmann_json ALIAS orvanta_web_headers)
add_library(CLI11::CLI11 ALIAS orvanta_web_headers)
add_library(fmt::fmt ALIAS orvanta_web_headers)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${ORVANTA_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${ORVANTA_WEB_DEPS}/include")

# One target for the SDL libraries, under the name the native build's pkg-config gives them.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ORVANTA_WEB_DEPS}/include/SDL2;${ORVANTA_WEB_DEPS}/include"
  INTERFACE_LINK_LIBRARIES
    "${ORVANTA_WEB_DEPS}/lib/libSDL2_ttf.a;${ORVANTA_WEB_DEPS}/lib/libSDL2_image.a;${ORVANTA_WEB_DEPS}/lib/libSDL2_mixer.a;${ORVANTA_WEB_DEPS}/lib/libfreetype.a;${ORVANTA_WEB_DEPS}/lib/libSDL2.a")

# The page runs on one thread: nothing to link for threads, and no OpenSSL (checksums are our own).
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenSSL::Crypto INTERFACE IMPORTED)

# The game catches exceptions (a store that cannot be read, a broken level file): the page keeps
# them, which Emscripten leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has the coroutines only under std::experimental, which clang 14 warns will go.
add_compile_options(-Wno-deprecated-experimental-coroutine)
