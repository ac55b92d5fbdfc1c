// The start-up floor: the least a program can do to put a picture in a window
// of the game's size with SDL2 (video only, the same position, a software
// surface presented once), then sleep on the event queue until it is closed.
// Whatever the game takes beyond this is its own: reading the store, decoding
// the pictures, building the window.
//
// Like the game it asks SDL to show the window surface with plain X11 calls
// rather than through an OpenGL texture; the environment variable
// SDL_FRAMEBUFFER_ACCELERATION overrides that in both programs alike.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>

#include "game/TableLayout.h"

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("Floor", 192, 107, layout::kClientWidth, layout::kClientHeight, SDL_WINDOW_SHOWN);
  if (!w) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return 1;
  // A grey picture: neither black nor the window colour, so the start-up probe
  // counts it as a picture exactly as it counts the game's title.
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x80, 0x80, 0x80));
  SDL_UpdateWindowSurface(w);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
