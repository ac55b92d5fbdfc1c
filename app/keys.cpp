/*
 * Maps a key and the game state to an action, moving the focus among the pressable targets. The
 * focus is checked against a fresh list each time, so a stored target that has dropped out is
 * passed over, yet counts again if it returns first. The caller carries the action out.
 */
#include "app/keys.h"

#include <algorithm>

#include "platform/backend.h"

namespace tamoril {

using targets::Target;

namespace {

// The target a letter or digit names, if any.
std::optional<Target> Named(std::uint32_t key) {
  // Cards count from zero: '1' gives card 0 and '5' gives card 4.
  if (key >= '1' && key <= '5') return targets::Card(int(key - '1'));
  switch (key) {
    case 'x': return Target::kExchange;
    case 'r': return Target::kBet;
    case 's': return Target::kShowdown;
    case 'f': return Target::kFold;
    case 'n': return Target::kNextRound;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Target> FocusKeys::Focus(const GameState& s) const {
  const std::vector<Target> all = targets::Pressable(s);
  if (all.empty()) return std::nullopt;
  if (focus_ && std::find(all.begin(), all.end(), *focus_) != all.end()) return focus_;
  return all.front();
}

KeyAction FocusKeys::OnKey(std::uint32_t key, bool shift, const GameState& s) {
  namespace k = plat::keys;
  // The deck is a switch of the pictures, like the page's: it shows no ring.
  if (key == 'c') return {KeyAction::Kind::kDeck};
  // Set before the key is looked up, so even a key with no action shows the ring.
  shown_ = true;
  if (key == 'm') return {KeyAction::Kind::kMute};
  const std::vector<Target> all = targets::Pressable(s);
  const std::optional<Target> now = Focus(s);
  auto press = [&](Target t) {
    // An unreachable target gives kNone and leaves the focus where it was.
    if (std::find(all.begin(), all.end(), t) == all.end()) return KeyAction{};
    focus_ = t;
    return KeyAction{KeyAction::Kind::kPress, t};
  };
  int step = 0;
  if (key == k::kLeft || key == k::kUp || (key == k::kTab && shift)) step = -1;
  else if (key == k::kRight || key == k::kDown || key == k::kTab) step = 1;
  if (step != 0) {
    if (!now) return {};
    const auto at = std::find(all.begin(), all.end(), *now) - all.begin();
    const auto n = std::ptrdiff_t(all.size());
    // Adding n keeps the index from going negative: with three targets, stepping back from 0 gives
    // (-1 + 3) % 3 = 2.
    focus_ = all[std::size_t(((at + step) % n + n) % n)];
    return {KeyAction::Kind::kMove, *focus_};
  }
  if (key == k::kEnter || key == ' ' || key == k::kPadA) return now ? press(*now) : KeyAction{};
  if (key == k::kPadStart) return press(Target::kAnywhere);
  if (const auto t = Named(key)) return press(*t);
  return {};
}

}  // namespace tamoril
