# SPDX-License-Identifier: MIT
# The browser build (configured with emcmake by scripts/web.sh): the same engine, game and content
# as the desktop one, on the browser backend (engine/web/) instead of the desktop one. Bullet, SDL2
# and SQLite come from RH_WEB_DEPS, where scripts/web.sh builds them from Debian's source packages;
# nothing here uses Emscripten's ports, which download.
set(RH_WEB_DEPS "" CACHE PATH "Bullet, SDL2 and SQLite built for the browser (scripts/web.sh)")
if(NOT EXISTS "${RH_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "RH_WEB_DEPS (${RH_WEB_DEPS}) holds no browser libraries: build with scripts/web.sh build")
endif()
set(web_prefix "${RH_WEB_DEPS}/prefix")

# Exceptions are caught (the JSON reader reports broken files by throwing).
add_compile_options(-fexceptions)
# The compiler takes C++20 coroutines under the standard's names (engine/web/compat/coroutine).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)

file(GLOB_RECURSE RH_SOURCES CONFIGURE_DEPENDS engine/*.cpp sdk/*.cpp game/*.cpp app/*.cpp)
# The desktop backend's own files; the browser's are in engine/web/.
list(FILTER RH_SOURCES EXCLUDE REGEX
     ".*/(app/main|app/web_main|app/soak|engine/window/window_app|engine/window/sdl_library|engine/render/gl_library|engine/core/runtime_library|engine/saves/storage_sync_desktop|engine/core/backend_desktop|engine/device/device_os_desktop)\\.cpp$")
add_library(rh_core STATIC ${RH_SOURCES})
target_include_directories(rh_core PUBLIC ${CMAKE_SOURCE_DIR} ${web_prefix}/include ${web_prefix}/include/SDL2
                                          ${web_prefix}/include/bullet)
target_compile_definitions(rh_core PUBLIC RH_VERSION="${PROJECT_VERSION}" RH_SOURCE_DIR="/")
find_path(NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(STB_INCLUDE stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Header-only pieces from Debian's packages: their folders alone, not all of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-include)
foreach(dir nlohmann stb)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/host-include/${dir})
    file(CREATE_LINK /usr/include/${dir} ${CMAKE_BINARY_DIR}/host-include/${dir} SYMBOLIC)
  endif()
endforeach()
target_compile_options(rh_core PUBLIC -include ${CMAKE_SOURCE_DIR}/engine/web/compat/from_chars_double.h)
target_include_directories(rh_core SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/host-include ${CMAKE_SOURCE_DIR}/engine/web/compat)

# The stb implementations, which the desktop build takes from Debian's libstb.
add_library(rh_stb STATIC engine/web/stb_implementations.c)
target_include_directories(rh_stb PRIVATE ${CMAKE_BINARY_DIR}/host-include)
target_compile_options(rh_stb PRIVATE -w)

set(content_dir ${CMAKE_SOURCE_DIR}/content)
set(font_dir /usr/share/fonts/truetype/dejavu)
file(WRITE ${CMAKE_BINARY_DIR}/library_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_executable(roadhaul app/web_main.cpp)
set_target_properties(roadhaul PROPERTIES SUFFIX ".js")
target_link_libraries(roadhaul PRIVATE
  -Wl,--whole-archive rh_core -Wl,--no-whole-archive rh_stb
  ${web_prefix}/lib/libBulletDynamics.a ${web_prefix}/lib/libBulletCollision.a ${web_prefix}/lib/libLinearMath.a
  ${web_prefix}/lib/libSDL2.a ${web_prefix}/lib/libsqlite3.a)
target_link_options(roadhaul PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=5242880 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall']"
  # SDL's audio and its loop call these from their JavaScript; its own build does not say so.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_functions.json"
  "-sEXPORTED_FUNCTIONS=['_main','_rh_web_check','_rh_web_where','_rh_web_pose']"
  # The content and the interface's fonts, in the browser's file system where the game looks.
  "SHELL:--preload-file ${content_dir}@/content"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")

# The page, its manifest, icon and service worker beside the game's files. The worker's cache is
# named after the build, so a new build replaces what phones hold.
add_custom_target(roadhaul_web ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_SOURCE_DIR}/app/web/shell.js
          ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${content_dir}/pictures/ui/icon.png ${CMAKE_BINARY_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/app/web/service_worker.js -DOUT=${CMAKE_BINARY_DIR}/service_worker.js
          -DDIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
  DEPENDS roadhaul
  COMMENT "Browser page, manifest and service worker")
