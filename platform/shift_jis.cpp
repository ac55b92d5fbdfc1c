#include "platform/shift_jis.h"

#include "platform/system/shift_jis_system.h"

namespace plat {

std::optional<std::string> ConvertShiftJis(const std::string& text, ShiftJis direction) {
  for (unsigned char c : text)
    if (c >= 0x80) return SystemConvertShiftJis(text, direction);
  return text;  // ASCII is the same in both
}

}  // namespace plat
