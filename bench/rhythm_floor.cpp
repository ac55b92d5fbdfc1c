// The rhythm floor: the least a program can do to keep the game's rhythm in
// SDL2. It opens a window of the game's size as the start-up floor does, then
// replays one section written by tamoril-rhythm-script over and over: it
// sleeps on SDL's event queue until the moment each wait of the game ended,
// takes what arrived, and presents new pixels in exactly the rectangles the
// game presented. No game, no store, no sound. Whatever the game costs beyond
// it is the game's own.
//
//   tamoril-rhythm-floor SCRIPT title|waiting
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/TableLayout.h"

namespace {

struct Step {
  bool present = false;
  std::uint32_t at = 0;        // a wait: ends this many ms into the section
  std::vector<SDL_Rect> rects; // a present
};

bool ReadSection(const char* path, const std::string& name, std::vector<Step>& steps, std::uint32_t& length) {
  std::ifstream in(path);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    if (kind == "section") {
      std::string n;
      l >> n;
      if (inside) break;
      inside = n == name;
      if (inside) l >> length;
    } else if (inside && kind == "w") {
      Step s;
      l >> s.at;
      steps.push_back(s);
    } else if (inside && kind == "p") {
      Step s;
      s.present = true;
      int a, b, c, d;
      while (l >> a >> b >> c >> d) s.rects.push_back({a, b, c - a, d - b});
      steps.push_back(s);
    }
  }
  return inside && length > 0 && !steps.empty();
}

// Takes whatever arrived, as the game's frame loop does after each wait.
bool Drain() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Step> steps;
  std::uint32_t length = 0;
  if (argc != 3 || !ReadSection(argv[1], argv[2], steps, length)) {
    std::fprintf(stderr, "rhythm-floor: usage: tamoril-rhythm-floor SCRIPT SECTION (a section of the script)\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "rhythm-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("Floor", 192, 107, layout::kClientWidth, layout::kClientHeight, SDL_WINDOW_SHOWN);
  SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!s) {
    std::fprintf(stderr, "rhythm-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x80, 0x80, 0x80));
  SDL_UpdateWindowSurface(w);
  const Uint32 colours[2] = {SDL_MapRGB(s->format, 0x20, 0x90, 0x40), SDL_MapRGB(s->format, 0xd0, 0xb0, 0x30)};
  unsigned presents = 0;
  for (std::uint64_t base = SDL_GetTicks64();; base += length) {
    for (const Step& step : steps) {
      if (step.present) {
        const Uint32 c = colours[++presents % 2];
        for (const SDL_Rect& r : step.rects) SDL_FillRect(s, &r, c);
        SDL_UpdateWindowSurfaceRects(w, step.rects.data(), int(step.rects.size()));
        continue;
      }
      // Sleeps until the game's wait ended; an event on the way wakes it, as it
      // wakes the game, and the wait goes on.
      for (;;) {
        const std::uint64_t now = SDL_GetTicks64();
        const std::uint64_t end = base + step.at;
        SDL_WaitEventTimeout(nullptr, end > now ? int(end - now) : 0);
        if (!Drain()) {
          SDL_DestroyWindow(w);
          SDL_Quit();
          return 0;
        }
        if (SDL_GetTicks64() >= end) break;
      }
    }
  }
}
