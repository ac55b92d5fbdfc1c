// Files built into the program by tamoril_embed (cmake/TamorilEmbed.cmake).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamoril {

struct EmbeddedBytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// One function per embedded file, named by tamoril_embed's NAME; the bytes
// stay valid for the whole run.
namespace embedded {
EmbeddedBytes store();
EmbeddedBytes english_pictures();
EmbeddedBytes four_colour_cards();
}  // namespace embedded

// Windows: the program's resource RCDATA `name` in the language `language_id`
// (MAKELANGID), found in that language whatever the user's; empty when there
// is none. See embedded_windows.cpp.
EmbeddedBytes FindEmbeddedResource(const char* name, std::uint16_t language_id);

}  // namespace tamoril
