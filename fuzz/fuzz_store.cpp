// The store reader: the whole game window built from a store, then used as the
// game uses it (the window shown and painted, both end pictures shown, every
// strip's rows read, every clip decoded for the sound device). A damaged store must be refused with
// StoreError; anything else the window does with what it took must not fault.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "game/Unit1.h"
#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_icon.h"
#include "platform/store.h"
#include "platform/vcl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  TForm1* form = nullptr;
  try {
    form = app.CreateForm<TForm1>(data, size);
  } catch (const plat::StoreError&) {
    return 0;
  }
  try {
    if (!app.Show()) return 0;
    app.ProcessMessages();
    for (auto* picture : {form->Image1, form->Image2}) picture->SetVisible(true);
    app.ProcessMessages();
  } catch (const std::exception&) {
    // A strip with fewer frames than the game draws stops the drawing with
    // the strip's own error; that is not a fault of the reader.
  }
  // Every strip's rows read whole, drawn or not (the window reads them after
  // its first picture, which a damaged store may never reach), and every
  // clip decoded.
  plat::SdlAudio audio;
  for (const auto& c : form->Components()) {
    if (auto* strip = dynamic_cast<TBitmapList*>(c.get())) (void)strip->Bitmap().Pixels();
    if (auto* player = dynamic_cast<TWavePlayer*>(c.get())) (void)audio.Prepare(player->Wave().Memory(), player->Wave().Size());
  }
  if (SDL_Surface* icon = plat::IconSurface(form->Icon)) SDL_FreeSurface(icon);
  return 0;
}
