// The window icon for SDL: the stored ICO file's first image as a surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

// A new surface (the caller frees it), or null when the bytes are no icon of
// the layout ReadIconImage takes (platform/icon.h) or SDL cannot read them.
SDL_Surface* IconSurface(const std::vector<std::uint8_t>& ico);

}  // namespace plat
