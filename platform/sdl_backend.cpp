#include "platform/sdl_backend.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sdl_audio.h"

namespace plat {

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlAudio> audio;
  bool video = false;
  int width = 0, height = 0;
};

SdlBackend::SdlBackend(Options options) : options_(options), impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() {
  if (impl_->audio) impl_->audio->Close();
  impl_->audio.reset();
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->video) SDL_Quit();
}

namespace {
// While probing for a display or a sound device, the libraries below SDL
// (Wayland, ALSA) print their own complaints to standard error; the player
// should see only our one line. Standard error is sent to /dev/null meanwhile.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

bool SdlBackend::Init() {
  // Only video and audio: a joystick subsystem would turn SDL's blocking wait
  // into polling.
  // Show the window surface with plain X11 calls, not through an OpenGL texture:
  // on a machine without a GPU driver that texture costs a software renderer,
  // about 100 MB and a full-window render on every present. A hint, so the
  // player's environment can still say otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int video;
  {
    QuietStderr quiet;
    video = SDL_Init(SDL_INIT_VIDEO);
  }
  if (video != 0) {
    std::fprintf(stderr, "tamoril: no display available (%s)\n", SDL_GetError());
    return false;
  }
  impl_->video = true;
  // With no X11 or Wayland display, SDL 2.26 falls back to its invisible
  // offscreen driver, and the game would play on where nobody can see it. The
  // invisible drivers count only when asked for by name (as tests do).
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((!chosen || !*chosen) && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "tamoril: no display available (no X11 or Wayland display found)\n");
    return false;
  }
  if (!options_.mute) {
    auto audio = std::make_unique<SdlAudio>();
    bool opened;
    {
      QuietStderr quiet;
      opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio->Open();
    }
    if (opened) {
      impl_->audio = std::move(audio);
    } else {
      std::fprintf(stderr, "tamoril: no audio device available, playing silently\n");
    }
  }
  return true;
}

namespace {
// The window icon: an ICO file holding one 32 x 32 image. Its bitmap is a BMP
// without the file header and with the height doubled for the mask; put the
// header back, halve the height, and let SDL's BMP reader do the rest.
SDL_Surface* IconSurface(const std::vector<std::uint8_t>& ico) {
  if (ico.size() < 6 + 16 + 40) return nullptr;
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(ico[at]) | std::uint32_t(ico[at + 1]) << 8 | std::uint32_t(ico[at + 2]) << 16 |
           std::uint32_t(ico[at + 3]) << 24;
  };
  const std::uint32_t size = u32(6 + 8), offset = u32(6 + 12);
  if (offset + std::uint64_t(size) > ico.size() || size < 40) return nullptr;
  std::vector<std::uint8_t> bmp(14 + std::size_t(size));
  std::memcpy(bmp.data() + 14, ico.data() + offset, size);
  std::uint8_t* info = bmp.data() + 14;
  std::int32_t h;
  std::memcpy(&h, info + 8, 4);
  h /= 2;
  std::memcpy(info + 8, &h, 4);
  std::uint16_t bpp;
  std::memcpy(&bpp, info + 14, 2);
  std::uint32_t colours;
  std::memcpy(&colours, info + 32, 4);
  if (bpp <= 8 && colours == 0) colours = 1u << bpp;
  const std::uint32_t pixels_at = 14 + 40 + 4 * colours;
  const std::uint32_t file_size = std::uint32_t(bmp.size());
  bmp[0] = 'B';
  bmp[1] = 'M';
  std::memcpy(bmp.data() + 2, &file_size, 4);
  std::memcpy(bmp.data() + 10, &pixels_at, 4);
  SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), int(bmp.size()));
  return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}
}  // namespace

bool SdlBackend::OpenWindow(const WindowSpec& spec) {
  impl_->width = spec.client_width;
  impl_->height = spec.client_height;
  // Not resizable: a fixed client area with no maximise; minimising works.
  impl_->window = SDL_CreateWindow(spec.caption.c_str(), spec.left, spec.top, spec.client_width * options_.scale,
                                   spec.client_height * options_.scale, SDL_WINDOW_SHOWN);
  if (!impl_->window) {
    std::fprintf(stderr, "tamoril: cannot open the window (%s)\n", SDL_GetError());
    return false;
  }
  if (SDL_Surface* icon = IconSurface(spec.icon)) {
    SDL_SetWindowIcon(impl_->window, icon);
    SDL_FreeSurface(icon);
  }
  return true;
}

std::uint32_t SdlBackend::GetTickCount() { return SDL_GetTicks(); }

std::uint32_t SdlBackend::TimeOfDayMs() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return std::uint32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

bool SdlBackend::PollEvent(InputEvent& e) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        e = {InputEvent::Kind::Close, 0, 0, TMouseButton::mbLeft, {}};
        return true;
      case SDL_MOUSEBUTTONDOWN: {
        TMouseButton b = ev.button.button == SDL_BUTTON_RIGHT    ? TMouseButton::mbRight
                         : ev.button.button == SDL_BUTTON_MIDDLE ? TMouseButton::mbMiddle
                                                                 : TMouseButton::mbLeft;
        // Presses come in screen pixels of the scaled window; the game sees its own.
        e = {InputEvent::Kind::MouseDown, ev.button.x / options_.scale, ev.button.y / options_.scale, b, {}};
        return true;
      }
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          e = {InputEvent::Kind::Expose, 0, 0, TMouseButton::mbLeft, {0, 0, impl_->width, impl_->height}};
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool SdlBackend::WaitEvent(std::optional<std::uint32_t> timeout_ms) {
  if (timeout_ms) SDL_WaitEventTimeout(nullptr, int(*timeout_ms));
  else SDL_WaitEvent(nullptr);
  return true;
}

void SdlBackend::Present(const std::uint32_t* fb, int width, int height, const TRect& dirty) {
  if (!impl_->window) return;
  SDL_Surface* surf = SDL_GetWindowSurface(impl_->window);
  if (!surf) return;
  const int n = options_.scale;
  const TRect r = Intersect(dirty, {0, 0, width, height});
  if (r.Empty()) return;
  if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
  // The window surface is 32-bit XRGB, the framebuffer's own layout.
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint32_t* src = fb + std::size_t(y) * width;
    for (int sy = 0; sy < n; ++sy) {
      const int dy = y * n + sy;
      if (dy >= surf->h) break;
      auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surf->pixels) + std::size_t(dy) * surf->pitch);
      if (n == 1) {
        std::memcpy(dst + r.Left, src + r.Left, std::size_t(r.Width()) * 4);
      } else {
        for (int x = r.Left; x < r.Right; ++x)
          for (int sx = 0; sx < n; ++sx) dst[x * n + sx] = src[x];
      }
    }
  }
  if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
  SDL_Rect rect{r.Left * n, r.Top * n, r.Width() * n, r.Height() * n};
  SDL_UpdateWindowSurfaceRects(impl_->window, &rect, 1);
}

void SdlBackend::PlaySound(const std::uint8_t* data, std::size_t size) {
  if (impl_->audio) impl_->audio->Play(data, size);
}

void SdlBackend::ForgetSound(const std::uint8_t* data) {
  if (impl_->audio) impl_->audio->Forget(data);
}

}  // namespace plat
