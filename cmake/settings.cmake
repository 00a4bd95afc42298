# Compiler settings, and the two kinds of target that the project is made of.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_CHECKED "-O1 -g1")
set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -D_GLIBCXX_ASSERTIONS")
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

find_program(CMAKE_CXX_COMPILER_LAUNCHER ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "")
endif()

add_compile_options(-Wall -Wextra -Werror -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # GCC 12 reports an overlap that cannot happen inside std::string's operator+.
  add_compile_options(-Wno-restrict)
endif()
include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)

set(ORLAX_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
if(ORLAX_SANITIZE)
  add_compile_options(-fsanitize=${ORLAX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  # The leak check runs after the host has unloaded its modules and must still see their globals.
  add_link_options(-fsanitize=${ORLAX_SANITIZE} LINKER:-z,nodelete)
endif()

option(ORLAX_FUZZ "Build the fuzz targets, with clang, in place of the tests" OFF)
if(ORLAX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# orlax_layer(NAME SOURCES file... USES target...): a static library that is not visible outside
# the module it is linked into.
function(orlax_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_library(${name} STATIC ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# orlax_module(NAME SOURCES file... USES target... EXPORTS symbol...): lib/NAME.so, which exports
# exactly the given symbols and finds the other modules in its own directory.
function(orlax_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;EXPORTS")
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
  file(CONFIGURE OUTPUT ${exports} CONTENT "{ global: ${arg_EXPORTS}; local: *; };\n")
  add_library(${name} SHARED ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_USES})
  target_link_options(${name} PRIVATE LINKER:--version-script=${exports})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    LINK_DEPENDS ${exports}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH $ORIGIN)
endfunction()
