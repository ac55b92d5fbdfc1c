assets/CMakeFiles/tamoril_store.dir/embedded_store.cpp.o: \
  /work/wt-house-scripts/build-web/assets/embedded_store.cpp \
  /work/wt-house-scripts/assets/../assets/embedded.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/cstddef \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__config \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__config_site \
  /usr/share/emscripten/cache/sysroot/include/pthread.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/version \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/stddef.h \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/__stddef_max_align_t.h \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/__nullptr \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/cstdint \
  /usr/share/emscripten/cache/sysroot/include/c++/v1/stdint.h \
  /usr/lib/llvm-14/lib/clang/14.0.6/include/stdint.h \
  /usr/share/emscripten/cache/sysroot/include/stdint.h \
  /usr/share/emscripten/cache/sysroot/include/bits/alltypes.h \
  /usr/share/emscripten/cache/sysroot/include/bits/stdint.h
