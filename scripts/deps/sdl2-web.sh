#!/usr/bin/env bash
# Compiles SDL2's sources for the browser straight with emcc, against SDL's own
# configuration for emscripten (include/SDL_config_emscripten.h), into a static
# library with a CMake package file. Called by build-dep.sh:
#
#   sdl2-web.sh SOURCE_DIR WORK_DIR PREFIX JOBS
#
# The folders are the generic parts of SDL plus the back ends that
# configuration selects: emscripten video, audio, joystick, power, file
# system, locale and URL; dummy and disk audio; the dummy video driver, haptic
# and sensor; unix timers; generic threads (no threads in the browser build);
# dlopen; the software and OpenGL ES 2 renderers.
set -euo pipefail
src=$1
work=$2
prefix=$3
jobs=$4

dirs=(
  . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power
  render sensor stdlib thread timer video video/yuv2rgb
  audio/disk audio/dummy audio/emscripten
  video/dummy video/emscripten
  joystick/emscripten haptic/dummy sensor/dummy power/emscripten
  filesystem/emscripten locale/emscripten misc/emscripten
  timer/unix thread/generic loadso/dlopen
  render/software render/opengles2
)
sources=()
for d in "${dirs[@]}"; do
  folder=$src/src/$d
  [ "$d" = . ] && folder=$src/src
  for f in "$folder"/*.c; do
    sources+=("$f")
  done
done

mkdir -p "$work/obj"
export SDL_SRC=$src SDL_OBJ=$work/obj
# Each source to an object of its own, named by its path under src/.
printf '%s\n' "${sources[@]}" | nice xargs -P "$jobs" -I{} sh -c '
  f="$1"
  rel=${f#"$SDL_SRC"/src/}
  obj="$SDL_OBJ/$(echo "$rel" | tr / _).o"
  emcc -O2 -I"$SDL_SRC/include" -I"$SDL_SRC/src" -DNDEBUG -w -c "$f" -o "$obj"
' sh {}

mkdir -p "$prefix/lib/cmake/SDL2" "$prefix/include/SDL2"
rm -f "$prefix/lib/libSDL2.a"
emar rcs "$prefix/lib/libSDL2.a" "$work"/obj/*.o
cp "$src"/include/*.h "$prefix/include/SDL2/"

cat > "$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'EOF'
# SDL2 built for the browser as a static library; the same target names as
# SDL's own package file (SDL2::SDL2-static, SDL2::SDL2main).
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
endif()
if(NOT TARGET SDL2::SDL2main)
  add_library(SDL2::SDL2main INTERFACE IMPORTED)
endif()
set(SDL2_FOUND TRUE)
EOF
cat > "$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<'EOF'
set(PACKAGE_VERSION 2.26.5)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
EOF
