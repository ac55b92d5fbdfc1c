// Where the window opens and how large it is shown, as a pure function of the
// screen, so every case can be checked without a display.
//
// The window opens at its stored position when it fits the usable area of the
// display (the screen less panels and docks); otherwise it is moved inside
// that area, or centred on it when it is larger. A scale at which the window
// cannot fit on the display at all is refused. "Auto" takes the largest whole
// factor of the desktop's own scale that still fits the usable area.
#pragma once

namespace plat {

struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenArea&) const = default;
};

struct WindowPlacement {
  bool refused = false;  // the requested scale cannot fit on the display
  int scale = 1;         // the scale used (when not refused)
  int x = 0, y = 0;      // top-left corner of the client area, in screen pixels
  int largest_fit = 1;   // the largest scale whose window fits on the display
  bool operator==(const WindowPlacement&) const = default;
};

constexpr int kMaxScale = 4;
constexpr int kAutoScale = 0;  // as a requested scale: choose one from the desktop

// `requested`: kAutoScale or 1..kMaxScale. `desktop_factor`: the desktop's scale
// (1.0 on an ordinary screen; 0 or less when unknown, taken as 1). Scale 1 is
// never refused: nothing smaller can be shown, so on a display smaller than the
// window it opens at the display's top-left corner.
WindowPlacement PlaceWindow(int requested, int client_w, int client_h, int stored_x, int stored_y,
                            const ScreenArea& display, const ScreenArea& usable, double desktop_factor);

}  // namespace plat
