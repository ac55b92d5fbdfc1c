/* Start-up probe, preloaded into a program (LD_PRELOAD) without changing it.
 *
 * It wraps SDL's two calls that put a window surface on the screen. After the
 * real call has returned (SDL's X11 driver ends it with XSync, so the X server
 * has the pixels by then) it looks at the window surface: the first time at
 * least three quarters of an 8 x 8 grid of sample points are neither black nor
 * the window colour 0xFF0080, a picture is on screen, and the probe writes
 * CLOCK_MONOTONIC of that moment, in nanoseconds, to the file named by
 * $TAMORIL_PROBE_OUT. Later presents are passed through untouched.
 *
 * Resolution: one clock_gettime call after the present returns, i.e. well below
 * a millisecond; the time the X server takes to composite is not included
 * (Xvfb has no compositor: the pixels are in its framebuffer when XSync returns).
 *
 * With $TAMORIL_PROBE_TRACE set it also appends "name nanoseconds" lines for
 * the milestones of a start-up: SDL_Init, SDL_InitSubSystem and SDL_CreateWindow
 * called and returned (the first call of each), the first present of any kind, the first picture.
 */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int reported, presented;

static long long mono_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void trace(const char* name) {
  const char* path = getenv("TAMORIL_PROBE_TRACE");
  if (!path) return;
  long long t = mono_ns();
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%s %lld\n", name, t);
  fclose(f);
}

int SDL_Init(Uint32 flags) {
  static int (*real)(Uint32);
  if (!real) real = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Init");
  trace("SDL_Init");
  int r = real(flags);
  trace("SDL_Init_done");
  return r;
}

int SDL_InitSubSystem(Uint32 flags) {
  static int (*real)(Uint32);
  if (!real) real = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
  trace("SDL_InitSubSystem");
  int r = real(flags);
  trace("SDL_InitSubSystem_done");
  return r;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static SDL_Window* (*real)(const char*, int, int, int, int, Uint32);
  if (!real) real = (SDL_Window * (*)(const char*, int, int, int, int, Uint32)) dlsym(RTLD_NEXT, "SDL_CreateWindow");
  trace("SDL_CreateWindow");
  SDL_Window* r = real(title, x, y, w, h, flags);
  trace("SDL_CreateWindow_done");
  return r;
}

static int shows_picture(SDL_Window* w) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s || s->format->BytesPerPixel != 4) return 0;
  int hits = 0;
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx) {
      int x = (2 * gx + 1) * s->w / 16, y = (2 * gy + 1) * s->h / 16;
      Uint32 p = *(const Uint32*)((const Uint8*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4) & 0xFFFFFFu;
      if (p != 0 && p != 0xFF0080u) ++hits;
    }
  return hits >= 48;
}

static void note(SDL_Window* w) {
  if (!presented) {
    presented = 1;
    trace("first_present");
  }
  if (reported || !shows_picture(w)) return;
  long long t = mono_ns();
  reported = 1;
  trace("first_picture");
  const char* path = getenv("TAMORIL_PROBE_OUT");
  if (!path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%lld\n", t);
  fclose(f);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*);
  if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  int r = real(window);
  note(window);
  return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  int r = real(window, rects, numrects);
  note(window);
  return r;
}
