// Windows keeps the embedded files as resources of the program (RCDATA), each
// found in its own language: left to itself, FindResource would pick the one
// of the user's language. The bytes stay mapped for the run.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "assets/embedded.h"

namespace tamoril {

// Nothing found leaves the bytes empty; the form reader then says the store
// is damaged.
EmbeddedBytes FindEmbeddedResource(const char* name, std::uint16_t language_id) {
  EmbeddedBytes r;
  HRSRC info = FindResourceExA(nullptr, MAKEINTRESOURCEA(10) /* RT_RCDATA */, name, language_id);
  if (!info) return r;
  HGLOBAL loaded = LoadResource(nullptr, info);
  if (!loaded) return r;
  r.data = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (r.data) r.size = SizeofResource(nullptr, info);
  return r;
}

}  // namespace tamoril
