# The libraries of the browser build: static archives in the prefix that scripts/web-build makes
# (GYRO_WEB_PREFIX), under the target names the desktop build gets from its packages.
set(GYRO_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/current" CACHE PATH "Libraries built for the browser")
get_filename_component(web_prefix "${GYRO_WEB_PREFIX}" REALPATH)
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${GYRO_WEB_PREFIX}: run scripts/web-build")
endif()

function(gyro_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE "${web_prefix}/include" ${GYRO_WEB_INCLUDES})
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${web_prefix}/lib/${lib}")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

set(GYRO_WEB_INCLUDES "${web_prefix}/include/SDL2")
gyro_web_library(SDL2::SDL2 libSDL2.a)
gyro_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
gyro_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libharfbuzz.a libfreetype.a)
gyro_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
set(GYRO_WEB_INCLUDES "${web_prefix}/include/bullet")
gyro_web_library(PkgConfig::BULLET libBulletDynamics.a libBulletCollision.a libLinearMath.a)
set(GYRO_WEB_INCLUDES)
gyro_web_library(spdlog::spdlog libspdlog.a libfmt.a)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
# Header-only.
gyro_web_library(glm::glm)
gyro_web_library(nlohmann_json::nlohmann_json)
gyro_web_library(CLI11::CLI11)
# The browser has WebGL instead of libepoxy's loader and fetch instead of libcurl.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
# No libthai yet: Thai text breaks at spaces only (engine/text/LineBreak.cpp).
add_library(PkgConfig::LIBTHAI INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
target_link_options(Threads::Threads INTERFACE -pthread)

# Every object of the browser build shares memory with the worker threads and uses exceptions.
# Sequences hand over to the awaiting one by symmetric transfer, a guaranteed tail call: wasm
# tail calls (every current browser has them).
add_compile_options(-pthread -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine
                    -Wno-dollar-in-identifier-extension)  # EM_ASM names its arguments $0, $1, ...
add_link_options(-pthread -fexceptions -mtail-call)
