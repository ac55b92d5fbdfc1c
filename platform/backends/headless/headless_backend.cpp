#include "platform/backends/headless/headless_backend.h"

#include <algorithm>
#include <utility>

namespace plat {

void HeadlessBackend::At(std::uint64_t ms, Action a) { timed_.emplace(ms, std::move(a)); }

void HeadlessBackend::AtIdle(unsigned n, Action a) { by_idle_.emplace(n, std::move(a)); }

bool HeadlessBackend::OpenWindow(const WindowSpec& spec) {
  spec_ = spec;
  opened_ = true;
  return true;
}

void HeadlessBackend::IdleCall(unsigned n, bool begin) {
  if (!begin) return;
  // Actions tied to this idle call become ready now, ahead of timed ones.
  const auto [first, last] = by_idle_.equal_range(n);
  for (auto it = first; it != last; ++it) ready_.push_back(std::move(it->second));
  by_idle_.erase(first, last);
}

void HeadlessBackend::MoveDue() {
  while (!timed_.empty() && timed_.begin()->first <= elapsed_) {
    ready_.push_back(std::move(timed_.begin()->second));
    timed_.erase(timed_.begin());
  }
  if (max_ms_ && elapsed_ > *max_ms_ && !closed_by_limit_) {
    closed_by_limit_ = true;
    ready_.push_back({InputEvent{InputEvent::Kind::Close, 0, 0, TMouseButton::mbLeft, {}}, {}});
  }
}

bool HeadlessBackend::PollEvent(InputEvent& e) {
  MoveDue();
  while (!ready_.empty()) {
    Action a = std::move(ready_.front());
    ready_.pop_front();
    if (a.call) a.call();
    if (a.event) {
      e = *a.event;
      return true;
    }
    MoveDue();
  }
  return false;
}

void HeadlessBackend::AdvanceTo(std::uint64_t t) {
  if (t > elapsed_) elapsed_ = t;
}

bool HeadlessBackend::WaitEvent(std::optional<std::uint32_t> timeout_ms) {
  MoveDue();
  if (!ready_.empty()) return true;
  std::optional<std::uint64_t> next;
  if (!timed_.empty()) next = timed_.begin()->first;
  const bool limited = max_ms_ && !closed_by_limit_;
  // The first reading past the limit (the largest limit has none: held there).
  const std::uint64_t limit = !limited ? 0 : *max_ms_ == UINT64_MAX ? UINT64_MAX : *max_ms_ + 1;
  if (timeout_ms) {
    // A wait blocks until the next timed action, the end of its time or the
    // moment the time runs out, whichever comes first.
    std::uint64_t end = elapsed_ > UINT64_MAX - *timeout_ms ? UINT64_MAX : elapsed_ + *timeout_ms;
    if (next) end = std::min(end, *next);
    if (limited) end = std::min(end, limit);
    AdvanceTo(end);
    return true;
  }
  // Asleep: the counter jumps to the next timed action (never beyond the moment
  // the time runs out). With only idle-timed actions left the game wakes at once,
  // as if an event had come; with none at all, no event can ever come.
  if (next) {
    AdvanceTo(limited ? std::min(*next, limit) : *next);
    return true;
  }
  return !by_idle_.empty() && !closed_by_limit_;
}

void HeadlessBackend::Present(const std::uint32_t* fb, int width, int height, const std::vector<TRect>& rects) {
  ++presents_;
  presented_rects_ += long(rects.size());
  last_presented_ = rects;
  if (OnPresent) OnPresent(fb, width, height, rects);
}

}  // namespace plat
