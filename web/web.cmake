# The browser build (emscripten). Included from the top-level CMakeLists.txt instead of the
# desktop targets; the libraries come from scripts/web-libs.sh, whose prefix is CARROM_WEB_LIBS.
if(NOT CARROM_WEB_LIBS)
  message(FATAL_ERROR "set CARROM_WEB_LIBS to the prefix printed by scripts/web-libs.sh (make web does)")
endif()
# Only our own libraries: never emscripten's downloading ports or its SDL stubs.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CARROM_WEB_LIBS})
set(SDL2_DIR ${CARROM_WEB_LIBS}/lib/cmake/SDL2)

add_library(carrom_flags INTERFACE)
target_compile_options(carrom_flags INTERFACE -Wall -Wextra -Wno-missing-field-initializers -fexceptions -Wno-deprecated-experimental-coroutine -Wno-unused-private-field
  -include ${CMAKE_SOURCE_DIR}/web/compat/carrom_compat.h)
target_link_options(carrom_flags INTERFACE -fexceptions)
target_compile_definitions(carrom_flags INTERFACE
  CARROM_SOURCE_DIR="/" CARROM_VERSION="${PROJECT_VERSION}" FMT_HEADER_ONLY=1)
target_include_directories(carrom_flags SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/compat
  ${CARROM_WEB_LIBS}/include/SDL2 ${CARROM_WEB_LIBS}/include ${CARROM_WEB_LIBS}/include-host)
set(L ${CARROM_WEB_LIBS}/lib)
target_link_libraries(carrom_flags INTERFACE ${L}/libSDL2_image.a ${L}/libSDL2_ttf.a ${L}/libfreetype.a
  ${L}/libSDL2_mixer.a ${L}/libSDL2.a ${L}/libbox2d.a ${L}/libpugixml.a)

# The engine without its desktop-only pieces (libcurl HTTP, interface listing); the web side
# under engine/platform/web/ stands in for them.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/net/Http\\.cpp$")
add_library(carrom_engine STATIC ${ENGINE_SOURCES})
target_include_directories(carrom_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(carrom_engine PUBLIC carrom_flags)
target_precompile_headers(carrom_engine PUBLIC engine/Pch.h)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(carrom_game STATIC ${GAME_SOURCES})
target_link_libraries(carrom_game PUBLIC carrom_engine)
target_precompile_headers(carrom_game REUSE_FROM carrom_engine)

# carrom.js + carrom.wasm + carrom.data (the assets, preloaded into /assets).
add_executable(carrom app/main_web.cpp)
set_target_properties(carrom PROPERTIES SUFFIX ".js")
target_link_libraries(carrom PRIVATE -Wl,--whole-archive carrom_game carrom_engine -Wl,--no-whole-archive carrom_engine)
target_precompile_headers(carrom REUSE_FROM carrom_engine)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/engine/platform/web)
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(carrom PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall] -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  "SHELL:--js-library ${WEB_DIR}/carrom_web.js" "SHELL:--pre-js ${WEB_DIR}/carrom_pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md" "SHELL:--exclude-file *.py")
set_property(TARGET carrom APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/carrom_web.js ${WEB_DIR}/carrom_pre.js ${WEB_ASSETS})
