// On Windows the stores are resources of the program: RCDATA "TFORM1" in
// Japanese is the window's description, RCDATA "TFORM1" in English the
// English pictures (assets/resources.rc.in). Each is found in its own language
// (left to itself, FindResource would pick the one of the user's language) and
// mapped through the resource functions; the bytes stay mapped for the run.
#include <windows.h>

#include "assets/store_data.h"

namespace tamoril {

namespace {

struct Resource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Nothing found leaves the store empty; the form reader then says the store
// is damaged.
Resource Find(WORD language) {
  Resource r;
  HRSRC info = FindResourceExA(nullptr, MAKEINTRESOURCEA(10) /* RT_RCDATA */, "TFORM1",
                               MAKELANGID(language, SUBLANG_DEFAULT));
  if (!info) return r;
  HGLOBAL loaded = LoadResource(nullptr, info);
  if (!loaded) return r;
  r.data = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (r.data) r.size = SizeofResource(nullptr, info);
  return r;
}

const Resource& Store() {
  static const Resource store = Find(LANG_JAPANESE);
  return store;
}

const Resource& EnglishPictures() {
  static const Resource pictures = Find(LANG_ENGLISH);
  return pictures;
}

}  // namespace

const std::uint8_t* StoreData() { return Store().data; }
std::size_t StoreSize() { return Store().size; }

const std::uint8_t* EnglishPicturesData() { return EnglishPictures().data; }
std::size_t EnglishPicturesSize() { return EnglishPictures().size; }

}  // namespace tamoril
