// layout_json: writes the table's facts that programs outside C++ need (the
// real-window drivers, the shell tests, the asset tools) as one small JSON
// file, from game/TableLayout.h, so that none of them types them again:
// the client area, the colours, where the strips stand and the boxes that
// take presses, each box with the point a driver presses.
//
//   layout_json OUT.json
//
// Boxes are [left, top, right, bottom] with both edges inside, as the press
// handlers test them. Writes OUT.json whole or not at all; exit 2 when it
// cannot.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/TableLayout.h"
#include "platform/table_view.h"

using namespace layout;

namespace {

std::string Hex(plat::TColor c) {  // RRGGBB, as image tools print a pixel
  char s[8];
  std::snprintf(s, sizeof s, "%02X%02X%02X", unsigned(c & 0xFF), unsigned(c >> 8 & 0xFF), unsigned(c >> 16 & 0xFF));
  return s;
}

// Built by appending: GCC 12 in a Release build warns falsely (-Wrestrict)
// about the same made with operator+ on a literal.
std::string Pt(int x, int y) {
  std::string s = "[";
  s += std::to_string(x);
  s += ", ";
  s += std::to_string(y);
  s += "]";
  return s;
}

std::string Box(int l, int t, int r, int b) {
  return "{\"box\": [" + std::to_string(l) + ", " + std::to_string(t) + ", " + std::to_string(r) + ", " +
         std::to_string(b) + "], \"at\": " + Pt((l + r) / 2, (t + b) / 2) + "}";
}

std::string Json() {
  std::ostringstream o;
  o << "{\n";
  o << "  \"client\": {\"width\": " << kClientWidth << ", \"height\": " << kClientHeight << "},\n";
  o << "  \"colours\": {\"window\": \"" << Hex(kWindowColour) << "\", \"face_box_frame\": \"" << Hex(kFaceBoxFrame)
    << "\", \"title\": \"" << Hex(kTitleColour) << "\", \"white\": \"" << Hex(plat::clWhite)
    << "\", \"bars\": \"" << Hex(plat::kBarsColour) << "\"},\n";
  o << "  \"places\": {\n";
  o << "    \"logo1\": " << Pt(kLogo1X, kLogo1Y) << ", \"logo2\": " << Pt(kLogo2X, kLogo2Y) << ",\n";
  o << "    \"prompts\": [" << Pt(kPromptAX, kPromptAY) << ", " << Pt(kPromptBX, kPromptBY)
    << "], \"prompt_frames\": " << kPromptFrames << ",\n";
  o << "    \"face_box\": [" << kFaceBoxOuter.Left << ", " << kFaceBoxOuter.Top << ", " << kFaceBoxOuter.Right << ", "
    << kFaceBoxOuter.Bottom << "], \"face_box_inside\": [" << kFaceBoxInner.Left << ", " << kFaceBoxInner.Top
    << ", " << kFaceBoxInner.Right << ", " << kFaceBoxInner.Bottom << "], \"face\": " << Pt(kFaceX, kFaceY)
    << ",\n";
  o << "    \"card_size\": " << Pt(kCardWidth, kCardHeight) << ",\n";
  o << "    \"cpu_cards\": [";
  for (int k = 0; k < 5; ++k) o << (k ? ", " : "") << Pt(CardX(k), kCpuRowY);
  o << "],\n    \"player_cards\": [";
  for (int k = 0; k < 5; ++k) o << (k ? ", " : "") << Pt(CardX(k), kPlayerRowY);
  o << "],\n    \"button_size\": " << Pt(kButtonSize, kButtonSize) << ",\n";
  o << "    \"buttons\": [" << Pt(kButton1X, kButtonY) << ", " << Pt(kButton2X, kButtonY) << ", "
    << Pt(kButton3X, kButtonY) << "],\n";
  o << "    \"plates\": [" << Pt(kPlateX, kCpuResultY) << ", " << Pt(kPlateX, kPlayerResultY) << "]\n";
  o << "  },\n";
  o << "  \"presses\": {\n";
  o << "    \"title\": " << Box(0, 0, kClientWidth - 1, kClientHeight - 1) << ",\n";
  for (int k = 0; k < 5; ++k) {
    const int l = k == 0 ? kCardPressLeft + 1 : kCardColumnSplit[k - 1];
    const int r = k == 4 ? kCardPressRight - 1 : kCardColumnSplit[k] - 1;
    o << "    \"card" << k << "\": " << Box(l, kCardPressTop + 1, r, kCardPressBottom - 1) << ",\n";
  }
  o << "    \"exchange\": "
    << Box(kExchangePressLeft + 1, kExchangePressTop + 1, kExchangePressRight - 1, kExchangePressBottom - 1) << ",\n";
  o << "    \"bet\": " << Box(kBetPressLeft, kPressTop, kBetLastX, kPressBottom) << ",\n";
  o << "    \"showdown\": " << Box(kBetLastX + 1, kPressTop, kShowdownLastX, kPressBottom) << ",\n";
  o << "    \"fold\": " << Box(kShowdownLastX + 1, kPressTop, kBetPressRight, kPressBottom) << ",\n";
  o << "    \"next_round\": " << Box(kButton1X, kPressTop, kNextRoundLastX, kPressBottom) << ",\n";
  o << "    \"end_picture\": " << Box(0, 0, kClientWidth - 1, kClientHeight - 1) << "\n";
  o << "  }\n}\n";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layout_json OUT.json\n";
    return 2;
  }
  const std::string out = argv[1], tmp = out + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << Json();
    if (!f.flush()) {
      std::cerr << "layout_json: cannot write " << tmp << "\n";
      std::remove(tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::cerr << "layout_json: cannot write " << out << "\n";
    std::remove(tmp.c_str());
    return 2;
  }
  return 0;
}
