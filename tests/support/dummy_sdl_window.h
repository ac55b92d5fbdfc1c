// The SDL backend with the game's window open on SDL's dummy video driver (a
// real window surface, no screen needed), and that window, for the SDL tests.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "game/TableLayout.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace tamoril_test {

// Silent, and opened at its stored place at the asked scale whatever the
// dummy screen (always 1024 x 768) would allow.
inline plat::SdlBackend::Options DummyOptions(int scale) {
  plat::SdlBackend::Options o;
  o.scale = scale;
  o.mute = true;
  o.fit_screen = false;
  return o;
}

struct DummySdlWindow {
  explicit DummySdlWindow(int scale = 1) : DummySdlWindow(DummyOptions(scale)) {}
  explicit DummySdlWindow(const plat::SdlBackend::Options& options) : backend(options) {
    // The dummy driver even when the environment names another one.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = backend.Init();
    if (!ok) return;
    plat::WindowSpec spec;
    spec.caption = "Tamoril";
    spec.client_width = layout::kClientWidth;
    spec.client_height = layout::kClientHeight;
    spec.color = layout::kWindowColour;
    ok = backend.OpenWindow(spec);
    // The backend keeps its window to itself; find the one window SDL has.
    for (Uint32 id = 1; ok && id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ok = ok && window;
    // Drop what opening the window queued (shown, exposed).
    plat::InputEvent e;
    while (ok && backend.PollEvent(e)) {
    }
  }

  // The window surface's pixel at (x, y), as 0xRRGGBB.
  std::uint32_t ScreenPixel(int x, int y) const {
    SDL_Surface* surf = SDL_GetWindowSurface(window);
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surf->pixels) +
                                                             std::size_t(y) * surf->pitch);
    return row[x] & 0xFFFFFF;
  }

  plat::SdlBackend backend;
  SDL_Window* window = nullptr;
  bool ok = false;
};

}  // namespace tamoril_test
