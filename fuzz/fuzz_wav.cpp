// The clips: a WAV file image decoded and converted for the sound device as
// the game's sound layer does it (no device needed for that).
#include <cstddef>
#include <cstdint>

#include "platform/backends/sdl/sdl_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::SdlAudio audio;
  (void)audio.Prepare(data, size);
  return 0;
}
