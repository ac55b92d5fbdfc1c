#include "platform/backends/sdl/sdl_icon.h"

#include <cstring>
#include <stdexcept>

#include "platform/icon.h"

namespace plat {

// The image is a BMP without the file header and with the height doubled for
// the mask. The store reader has checked it; check again (the sizes below come
// from that check, never from the bytes unchecked), put the header back, halve
// the height, and let SDL's BMP reader do the rest.
SDL_Surface* IconSurface(const std::vector<std::uint8_t>& ico) {
  IconImage img;
  try {
    img = ReadIconImage(ico.data(), ico.size());
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  std::vector<std::uint8_t> bmp(14 + img.size);
  std::memcpy(bmp.data() + 14, ico.data() + img.offset, img.size);
  std::uint8_t* info = bmp.data() + 14;
  const std::int32_t h = img.height;
  std::memcpy(info + 8, &h, 4);
  const std::uint32_t colours = img.colours;
  std::memcpy(info + 32, &colours, 4);
  const std::uint32_t pixels_at = 14 + 40 + 4 * colours;
  const std::uint32_t file_size = std::uint32_t(bmp.size());
  bmp[0] = 'B';
  bmp[1] = 'M';
  std::memcpy(bmp.data() + 2, &file_size, 4);
  std::memcpy(bmp.data() + 10, &pixels_at, 4);
  SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), int(bmp.size()));
  return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}

}  // namespace plat
