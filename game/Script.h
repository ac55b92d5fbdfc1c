// The stepper that runs the game's scripts, and the odds tables of the
// opponent's reactions. A script is a table of rows, one per span of ticks; the
// step method of a script counts its tick and hands the table to Run, which
// goes down the rows in order and runs every row whose span holds the tick.
// A row says what happens on its ticks, in this order: a test that must hold
// (else the row is skipped), a clip that plays, a method that draws and
// changes the state, and whether the rows below it still run on this tick.
// The tests read the state afresh at each row, so a row sees what the rows
// above it changed.
//
// The title and the game over are short sequences of waits instead of ticks:
// a list of beats, each a wait in milliseconds and what follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace script {

// The last tick of a span that runs on until the script ends.
constexpr std::int32_t kOn = std::numeric_limits<std::int32_t>::max();

// After a row: the rows below it run as well on this tick, or not.
enum Then { kGoOn, kStop };

template <class Owner, class Clip>
struct Row {
  std::int32_t first, last;        // the ticks it covers, both included
  bool (Owner::*only_if)() const;  // nullptr: on every tick of the span
  Clip* Owner::*clip;              // played first; nullptr: none
  void (Owner::*act)();            // then what is drawn and what changes; nullptr: nothing
  Then then;
};

template <class Owner, class Clip, std::size_t N>
void Run(Owner& owner, const Row<Owner, Clip> (&rows)[N], std::int32_t tick) {
  for (const Row<Owner, Clip>& r : rows) {
    if (tick < r.first || tick > r.last) continue;
    if (r.only_if != nullptr && !(owner.*r.only_if)()) continue;
    if (r.clip != nullptr) (owner.*r.clip)->Play();
    if (r.act != nullptr) (owner.*r.act)();
    if (r.then == kStop) return;
  }
}

// A beat of a sequence: wait this long (0: not at all), then act if the
// test (read after the wait) holds.
template <class Owner>
struct Beat {
  std::uint32_t wait_ms;
  bool (Owner::*only_if)() const;  // nullptr: always
  void (Owner::*act)();
};

template <class Owner, std::size_t N>
void Play(Owner& owner, const Beat<Owner> (&beats)[N]) {
  for (const Beat<Owner>& b : beats) {
    if (b.wait_ms > 0) owner.Wait(b.wait_ms);
    if (b.only_if == nullptr || (owner.*b.only_if)()) (owner.*b.act)();
  }
}

// An outcome of a random choice and its odds: `odds` chances in the table's
// total. The choice draws Random(Total(table)) once and takes the outcome in
// whose share the draw falls, the shares following each other in table order.
template <class What>
struct Outcome {
  std::int32_t odds;
  What what;
};

template <class What, std::size_t N>
constexpr std::int32_t Total(const Outcome<What> (&table)[N]) {
  std::int32_t sum = 0;
  for (const Outcome<What>& o : table) sum += o.odds;
  return sum;
}

template <class What, std::size_t N>
constexpr const What& Pick(const Outcome<What> (&table)[N], std::int32_t draw) {
  for (const Outcome<What>& o : table) {
    if (draw < o.odds) return o.what;
    draw -= o.odds;
  }
  return table[N - 1].what;
}

}  // namespace script
