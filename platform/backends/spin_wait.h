// The figures (bench/) compare the blocking wait with one that polls: built
// with TAMORIL_SPIN_WAIT, a backend's WaitEvent returns at once (the browser's
// after handing the page one turn), and the game's waits spin on the clock.
#pragma once

namespace plat {

#ifdef TAMORIL_SPIN_WAIT
inline constexpr bool kSpinWait = true;
#else
inline constexpr bool kSpinWait = false;
#endif

}  // namespace plat
