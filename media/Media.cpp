/*
 * Ties the two class names a stored description may use to factories that build each component for
 * its owner.
 */
#include "media/Media.h"

#include <memory>

#include "media/BmpList.h"
#include "media/WavePlay.h"
#include "platform/vcl.h"

void RegisterMediaClasses() {
  plat::RegisterComponentClass("TBitmapList", [](plat::TComponent* o) { return std::make_unique<TBitmapList>(o); });
  plat::RegisterComponentClass("TWavePlayer", [](plat::TComponent* o) { return std::make_unique<TWavePlayer>(o); });
}
