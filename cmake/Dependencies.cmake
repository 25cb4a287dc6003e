# Every third-party library, found the way Debian 12 ships it.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(BZip2 REQUIRED)
find_package(nlohmann_json 3.2 REQUIRED)
find_package(Threads REQUIRED)
# Debian's BulletConfig.cmake is broken; the prefix must not be BULLET.
pkg_check_modules(BT REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)

# Debian's static imgui lists no dependencies and links with --as-needed.
add_library(imgui_bundle INTERFACE)
target_link_libraries(imgui_bundle INTERFACE PkgConfig::IMGUI SDL2::SDL2 Freetype::Freetype ${CMAKE_DL_LIBS})

add_library(stb INTERFACE)
target_link_libraries(stb INTERFACE PkgConfig::STB)
target_include_directories(stb INTERFACE /usr/include/stb)

include(${CMAKE_CURRENT_LIST_DIR}/Java.cmake)

add_library(GLES3 INTERFACE)
target_link_libraries(GLES3 INTERFACE PkgConfig::GLESV2)

if(MATCHFALL_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MATCHFALL_BENCH)
  find_package(benchmark REQUIRED)
endif()
