#include "platform/backends/web/web_backend.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/focus_ring.h"
#include "platform/backends/spin_wait.h"
#include "platform/printable.h"

// The JavaScript half (web_backend.js).
extern "C" {
void tamoril_web_facts(const char* json);
void tamoril_web_open(int width, int height);
void tamoril_web_set_title(const char* title);
int tamoril_web_poll(int* out);
int tamoril_web_wait(int timeout_ms);
void tamoril_web_present(const std::uint32_t* fb, int width, int left, int top, int right, int bottom);
int tamoril_web_time_of_day();
int tamoril_web_sound_allowed();
void tamoril_web_audio_running(int on);
void tamoril_web_bind_mute();
int tamoril_web_query_parameter(const char* name, char* out, int size);
void tamoril_web_language(char* out, int size);
void tamoril_web_show_error(const char* line);
void tamoril_web_ring(int left, int top, int right, int bottom);
void tamoril_web_narrate(const char* line);
int tamoril_web_four_colour_asked();
void tamoril_web_deck_shown(int four_colour);
}

namespace plat {

namespace {
// The one backend of the page, for the page's mute switch.
WebBackend* g_backend = nullptr;

// What the page's events are, as web_backend.js pushes them: [kind, x, y,
// button, key, shift].
enum EventKind : int { kPress = 0, kRepaint = 1, kKey = 2, kPointerMoved = 3 };

// The facts the JavaScript half shares with this one, handed to it once at
// start-up so that they are written only here and in platform/: the event
// kinds, the key codes and the focus ring's bands.
std::string FactsJson() {
  auto pair = [](const char* name, long long value) { return std::string("\"") + name + "\":" + std::to_string(value); };
  std::string json = "{\"events\":{" + pair("press", kPress) + "," + pair("repaint", kRepaint) + "," + pair("key", kKey) +
                     "," + pair("pointerMoved", kPointerMoved) + "},\"keys\":{" + pair("left", keys::kLeft) + "," +
                     pair("right", keys::kRight) + "," + pair("up", keys::kUp) + "," + pair("down", keys::kDown) + "," +
                     pair("enter", keys::kEnter) + "," + pair("escape", keys::kEscape) + "," + pair("padA", keys::kPadA) +
                     "," + pair("padStart", keys::kPadStart) + "},\"ring\":[";
  const char* comma = "";
  for (const focus_ring::Band& b : focus_ring::kBands) {
    json += comma;
    json += "{" + pair("inset", b.inset) + "," + pair("width", b.width) + "," + pair("colour", b.colour) + "}";
    comma = ",";
  }
  return json + "]}";
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tamoril_web_mute_changed(int muted) {
  if (g_backend) g_backend->MuteChanged(muted != 0);
}

WebBackend::WebBackend() {
  g_backend = this;
  tamoril_web_facts(FactsJson().c_str());
  tamoril_web_bind_mute();
}

WebBackend::~WebBackend() {
  if (audio_) audio_->Close();
  audio_.reset();
  if (sdl_started_) SDL_Quit();
  if (g_backend == this) g_backend = nullptr;
}

bool WebBackend::OpenWindow(const WindowSpec& spec) {
  width_ = spec.client_width;
  height_ = spec.client_height;
  // The page shows the game's icon as its favicon (favicon.ico, built into the page).
  tamoril_web_open(spec.client_width, spec.client_height);
  return true;
}

void WebBackend::SetTitle(const std::string& title) { tamoril_web_set_title(title.c_str()); }

std::uint32_t WebBackend::GetTickCount() {
  // The page's clock in milliseconds (a double), wrapped as a 32-bit counter.
  return std::uint32_t(std::uint64_t(emscripten_get_now()));
}

std::uint32_t WebBackend::TimeOfDayMs() { return std::uint32_t(tamoril_web_time_of_day()); }

bool WebBackend::PollEvent(InputEvent& e) {
  int raw[6];
  if (!tamoril_web_poll(raw)) return false;
  if (raw[0] == kKey) {  // by the page's KeyboardEvent.key (or a gamepad's button)
    e = {InputEvent::Kind::Key, 0, 0, TMouseButton::mbLeft, {}};
    e.key = std::uint32_t(raw[4]);
    e.shift = raw[5] != 0;
    return true;
  }
  if (raw[0] == kPointerMoved) {
    e = {InputEvent::Kind::PointerMoved, 0, 0, TMouseButton::mbLeft, {}};
    return true;
  }
  if (raw[0] == kRepaint) {
    // The canvas lost its pixels: an exposure of all of it, which the
    // framework presents whole.
    e = {InputEvent::Kind::Expose, 0, 0, TMouseButton::mbLeft, {0, 0, width_, height_}};
    return true;
  }
  const TMouseButton b = raw[3] == 1 ? TMouseButton::mbRight : raw[3] == 2 ? TMouseButton::mbMiddle : TMouseButton::mbLeft;
  e = {InputEvent::Kind::MouseDown, raw[1], raw[2], b, {}};  // kPress
  return true;
}

bool WebBackend::WaitEvent(std::optional<std::uint32_t> timeout_ms) {
  // Half a second after the last clip has gone out, the audio rests.
  if (audio_running_) {
    const std::uint32_t now = GetTickCount();
    if (audio_->QueuedBytes() > 0) {
      silent_since_.reset();
    } else if (!silent_since_) {
      silent_since_ = now;
    } else if (now - *silent_since_ > kAudioRestMs) {
      tamoril_web_audio_running(0);
      audio_running_ = false;
      silent_since_.reset();
    }
    if (!timeout_ms && audio_running_) timeout_ms = kAudioRestMs;
  }
  if (kSpinWait) {
    // The polling wait (built only to compare its cost) never blocks, but
    // hands the browser a turn, or no press could ever arrive.
    emscripten_sleep(0);
    return true;
  }
  // The browser's timers take a signed 32-bit delay.
  const int t = !timeout_ms ? -1 : *timeout_ms > 0x7FFFFFFFu ? 0x7FFFFFFF : int(*timeout_ms);
  tamoril_web_wait(t);
  return true;
}

void WebBackend::ShowFocus(const std::optional<TRect>& box) {
  if (box == ring_) return;
  const std::optional<TRect> old = ring_;
  ring_ = box;
  if (!box) tamoril_web_ring(0, 0, 0, 0);  // the page: no ring, pointer moves no longer matter
  if (!last_fb_) return;
  // The picture again where the old ring stood, then the new ring over it.
  std::vector<TRect> areas;
  if (old) areas.push_back(focus_ring::Area(*old, width_, height_));
  if (box) areas.push_back(focus_ring::Area(*box, width_, height_));
  ring_covered_ = true;
  Present(last_fb_, width_, height_, areas);
}

void WebBackend::Narrate(const std::string& line) { tamoril_web_narrate(line.c_str()); }

bool WebBackend::FourColourAsked() { return tamoril_web_four_colour_asked() != 0; }
void WebBackend::DeckShown(bool four_colour) { tamoril_web_deck_shown(four_colour ? 1 : 0); }

void WebBackend::Present(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects) {
  last_fb_ = fb;
  // Each rectangle the framework names is copied into the canvas as it is:
  // the framework already left out what did not change.
  for (const TRect& dirty : rects) {
    const TRect r = Intersect(dirty, {0, 0, width, height});
    if (r.Empty()) continue;
    tamoril_web_present(fb, width, r.Left, r.Top, r.Right, r.Bottom);
    if (ring_ && !Intersect(focus_ring::Area(*ring_, width, height), r).Empty()) ring_covered_ = true;
  }
  // The ring goes over the picture again where a copy covered it.
  if (ring_ && ring_covered_) {
    const TRect a = focus_ring::Area(*ring_, width, height);
    tamoril_web_ring(a.Left, a.Top, a.Right, a.Bottom);
  }
  ring_covered_ = false;
}

bool WebBackend::AudioReady() {
  if (audio_) return true;
  if (audio_failed_) return false;
  // Opened at the first clip after the page's first press: an audio context
  // made before a gesture stays suspended and the browser warns about it.
  auto audio = std::make_unique<SdlAudio>();
  if (!sdl_started_) sdl_started_ = SDL_Init(0) == 0;
  if (sdl_started_ && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio->Open()) {
    audio_ = std::move(audio);
    return true;
  }
  // No sound in this browser: the game plays on silently, with no message.
  audio_failed_ = true;
  return false;
}

void WebBackend::PlaySound(const std::uint8_t* data, std::size_t size) {
  if (!tamoril_web_sound_allowed()) {
    if (audio_) audio_->Play(nullptr, 0);
    return;
  }
  if (!AudioReady()) return;
  audio_->Play(data, size);
  if (!audio_running_) {
    tamoril_web_audio_running(1);
    audio_running_ = true;
  }
  silent_since_.reset();
}

void WebBackend::ForgetSound(const std::uint8_t* data) {
  if (audio_) audio_->Forget(data);
}

void WebBackend::MuteChanged(bool muted) {
  if (muted && audio_) audio_->Play(nullptr, 0);
}

std::optional<std::string> WebBackend::QueryParameter(const std::string& name) {
  char text[1024];
  const int length = tamoril_web_query_parameter(name.c_str(), text, int(sizeof text));
  if (length < 0) return std::nullopt;
  if (length >= int(sizeof text)) throw std::invalid_argument("the " + name + " parameter is too long");
  return std::string(text, std::size_t(length));
}

std::string WebBackend::BrowserLanguage() {
  char text[64];
  tamoril_web_language(text, int(sizeof text));
  return text;
}

// Escaped: the page's parameters may hold a NUL (which would cut the line) or
// control characters.
void WebBackend::ShowError(const std::string& line) { tamoril_web_show_error(Printable(line).c_str()); }

}  // namespace plat
