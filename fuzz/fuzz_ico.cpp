// The window icon: the check of the ICO file, then SDL's surface made from it.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/icon.h"
#include "platform/backends/sdl/sdl_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)plat::ReadIconImage(data, size);
  } catch (const std::runtime_error&) {
  }
  if (SDL_Surface* icon = plat::IconSurface(std::vector<std::uint8_t>(data, data + size))) SDL_FreeSurface(icon);
  return 0;
}
