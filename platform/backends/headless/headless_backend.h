// A window system without a window: a virtual millisecond counter that moves
// only while the game waits or sleeps, input from a script, and a framebuffer
// kept in memory. Every game test and the replay tool run on it.
//
// Virtual time: a wait asks WaitEvent(timeout); the counter then jumps to the
// next scripted moment or to the end of the timeout, whichever comes first.
// When the game sleeps (the idle handler returned Done) the counter jumps to the
// next scripted moment; with only idle-timed actions left it wakes at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace plat {

class HeadlessBackend : public Backend {
 public:
  // `counter_start`: the counter's first reading (set near 2^32 to test the wrap);
  // `time_of_day_ms`: the time of day at that moment.
  explicit HeadlessBackend(std::uint32_t counter_start = 0, std::uint32_t time_of_day_ms = 0)
      : start_(counter_start), time_of_day_(time_of_day_ms) {}

  // An action: an input event, or a call back into the test or tool.
  struct Action {
    std::optional<InputEvent> event;
    std::function<void()> call;
  };
  // At elapsed virtual time `ms` (counter - counter_start): happens in the first
  // dispatch whose reading is `ms` or later. Actions at one moment keep their order.
  void At(std::uint64_t ms, Action a);
  // During the first wait of the n-th idle call (n from 1), or right after that
  // call returns if it does not wait.
  void AtIdle(unsigned n, Action a);
  void ClickAt(std::uint64_t ms, int x, int y, TMouseButton b = TMouseButton::mbLeft) {
    At(ms, {InputEvent{InputEvent::Kind::MouseDown, x, y, b, {}}, {}});
  }
  void CloseAt(std::uint64_t ms) { At(ms, {InputEvent{InputEvent::Kind::Close, 0, 0, TMouseButton::mbLeft, {}}, {}}); }
  // Time runs out: past `ms` the window is closed (the running wait finishes first).
  void SetMaxMs(std::uint64_t ms) { max_ms_ = ms; }

  std::uint64_t Elapsed() const { return elapsed_; }
  bool Pending() const { return !timed_.empty() || !by_idle_.empty() || !ready_.empty(); }
  bool WindowOpen() const { return opened_; }
  const WindowSpec& Window() const { return spec_; }
  // The presents so far, the rectangles they showed in all, and the last
  // present's rectangles.
  int PresentCount() const { return presents_; }
  long PresentedRectCount() const { return presented_rects_; }
  const std::vector<TRect>& LastPresented() const { return last_presented_; }
  // Sees every present (a test that keeps its own copy of the screen).
  std::function<void(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects)> OnPresent;
  const std::uint8_t* LastSound() const { return last_sound_; }

  bool OpenWindow(const WindowSpec& spec) override;
  std::uint32_t GetTickCount() override { return std::uint32_t(start_ + elapsed_); }
  std::uint32_t TimeOfDayMs() override { return std::uint32_t((time_of_day_ + elapsed_) % 86400000u); }
  bool PollEvent(InputEvent& e) override;
  bool WaitEvent(std::optional<std::uint32_t> timeout_ms) override;
  void Present(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects) override;
  void PlaySound(const std::uint8_t* data, std::size_t) override { last_sound_ = data; }
  void IdleCall(unsigned n, bool begin) override;

 private:
  void MoveDue();
  void AdvanceTo(std::uint64_t t);

  std::uint32_t start_;
  std::uint64_t time_of_day_;
  std::uint64_t elapsed_ = 0;
  std::optional<std::uint64_t> max_ms_;
  bool closed_by_limit_ = false;
  // Actions waiting for their moment or idle call. A multimap keeps the
  // actions of one key in the order they were added, and takes each out in
  // logarithmic time: a script of many actions at one moment stays linear.
  std::multimap<std::uint64_t, Action> timed_;
  std::multimap<unsigned, Action> by_idle_;
  std::deque<Action> ready_;
  bool opened_ = false;
  WindowSpec spec_;
  int presents_ = 0;
  long presented_rects_ = 0;
  std::vector<TRect> last_presented_;
  const std::uint8_t* last_sound_ = nullptr;
};

}  // namespace plat
