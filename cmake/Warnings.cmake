# Warnings are set once here for every target of the project.
add_library(orvanta_warnings INTERFACE)
target_compile_options(orvanta_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wimplicit-fallthrough -Wsuggest-override
  -Wcast-qual -Wformat=2)
# -Wshadow=local stays off: GoogleTest's parameterised-suite macros name their own parameter `info`,
# which every naming lambda of ours would shadow.
if(ORVANTA_WERROR)
  # GCC 12 reports maybe-uninitialized falsely inside nlohmann-json and std::variant at -O2; it stays a
  # warning to read, not an error.
  target_compile_options(orvanta_warnings INTERFACE -Werror -Wno-error=maybe-uninitialized)
endif()

add_library(orvanta_sanitize INTERFACE)
if(ORVANTA_SANITIZE)
  target_compile_options(orvanta_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(orvanta_sanitize INTERFACE -fsanitize=address,undefined)
endif()

if(ORVANTA_FUZZ)
  # Coverage for libFuzzer and the sanitizers in every library; the fuzz targets add the fuzzer's main.
  # clang 14 cannot compile our routines (coroutines) with the fuzzer's coverage and UBSan's
  # function-type check together ("Cannot represent a difference across sections"); that one check
  # stays off.
  target_compile_options(orvanta_sanitize INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                                    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(orvanta_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# Every project library and executable links this: warnings plus the sanitizer switch.
add_library(orvanta_options INTERFACE)
target_link_libraries(orvanta_options INTERFACE orvanta_warnings orvanta_sanitize)

# A library made of every source file in the calling folder; a folder's CMakeLists names only its links.
function(orvanta_folder_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC orvanta_options ${ARGN})
endfunction()
