// The settings file's text: read as the game reads it at the start, then
// what the game would write for the result must read back whole and the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tamoril::ReadSettings read =
      tamoril::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  const tamoril::ReadSettings back = tamoril::ParseSettings(tamoril::FormatSettings(read.settings));
  if (!back.problem.empty() || !(back.settings == read.settings)) std::abort();
  return 0;
}
