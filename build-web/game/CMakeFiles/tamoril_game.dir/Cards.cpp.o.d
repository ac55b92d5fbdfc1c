game/CMakeFiles/tamoril_game.dir/Cards.cpp.o: \
  /work/wt-house-scripts/game/Cards.cpp \
  /work/wt-house-scripts/game/Cards.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/cstdint \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__config \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__config_site \
  /usr/share/emscripten/cache/sysroot/include/pthread.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/stdint.h \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/stdint.h \
  /usr/share/emscripten/cache/sysroot/include/stdint.h \
  /usr/share/emscripten/cache/sysroot/include/bits/alltypes.h \
  /usr/share/emscripten/cache/sysroot/include/bits/stdint.h \
  /work/wt-house-scripts/game/GameState.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/cstddef \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/version \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/stddef.h \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/__stddef_max_align_t.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__nullptr
