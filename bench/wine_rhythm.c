/* The rhythm floor under Wine: the least a Windows program can do that keeps
 * the game's rhythm in a round waiting for the player. A plain window of the
 * game's client size sleeps on its message queue until the next tick (every
 * 50 ms, as the game's frame wait), takes what arrived, and at every other
 * tick shows a changed rectangle of the coin piles' size: ten picture changes
 * a second, as the spinning coins make. No SDL, no game, no pictures to
 * decode; whatever the game costs beyond this is its own.
 *
 * Built by bench/wine.sh with mingw-w64 as rhythm.exe, given the client size
 * from the table's facts (-DCLIENT_W=... -DCLIENT_H=..., table_layout.json);
 * the driver measures it as it measures tamoril.exe and closes it with
 * WM_CLOSE. */
#include <windows.h>

#include <string.h>

enum { kWidth = CLIENT_W, kHeight = CLIENT_H, kTickMs = 50 };
/* Where the game's coin piles change, and how large that is. */
enum { kLeft = 445, kTop = 149, kChangeWidth = 140, kChangeHeight = 245 };

static LRESULT CALLBACK WindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = "TamorilRhythm";
  if (!RegisterClassA(&wc)) return 1;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r = {0, 0, kWidth, kHeight};
  AdjustWindowRect(&r, style, FALSE);
  HWND window = CreateWindowA("TamorilRhythm", "Tamoril rhythm", style, 192, 107, r.right - r.left,
                              r.bottom - r.top, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, show);

  HDC screen = GetDC(window), memory = CreateCompatibleDC(screen);
  BITMAPINFO bi;
  memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kWidth;
  bi.bmiHeader.biHeight = -kHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = NULL;
  HBITMAP picture = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  if (!picture) return 1;
  SelectObject(memory, picture);

  unsigned tick = 0;
  DWORD next = GetTickCount() + kTickMs;
  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD left = (LONG)(next - now) > 0 ? next - now : 0;
    MsgWaitForMultipleObjectsEx(0, NULL, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return (int)msg.wParam;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if ((LONG)(GetTickCount() - next) < 0) continue; /* woken by a message */
    next += kTickMs;
    if (++tick % 2) continue;
    /* A new frame of the coins: every pixel of the rectangle changes. */
    for (int y = kTop; y < kTop + kChangeHeight; ++y) {
      DWORD* row = (DWORD*)bits + (size_t)y * kWidth;
      for (int x = kLeft; x < kLeft + kChangeWidth; ++x) row[x] = (DWORD)(tick * 0x10101u + (unsigned)x);
    }
    BitBlt(screen, kLeft, kTop, kChangeWidth, kChangeHeight, memory, kLeft, kTop, SRCCOPY);
  }
}
