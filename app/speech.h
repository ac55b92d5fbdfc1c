// Where the narration is spoken on the desktop: the system's speech service
// (speech-dispatcher on Linux, the one the Orca screen reader speaks through),
// or on Windows the running screen reader (UI Automation notifications from
// the game's window) with SAPI's voice where there is none. Nothing here ever
// holds up a frame: the service is reached from a thread of its own, a line
// waits in a short queue, and a service that is missing, refuses or dies
// costs one line on standard error and silence until it comes back.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/language.h"

namespace tamoril {

class Speech {
 public:
  virtual ~Speech() = default;
  // Says `line` after the lines before it, or, when it `cuts_in`, stops what
  // is still being said or waiting and says it at once.
  virtual void Say(const std::string& line, bool cuts_in) = 0;
};

// The system's speech in the edition's language. `window` gives the game
// window's system handle where the system's way needs one (Windows; null
// while there is none). Connects on the first line said, not before.
std::unique_ptr<Speech> OpenSpeech(plat::Language language, std::function<void*()> window);

// Whether a screen reader runs for this session: answered from a thread (the
// desktop's settings and accessibility bus may be slow or absent), false when
// it cannot tell.
std::future<bool> ScreenReaderRunning();

// The Windows choice of output, on every system so that it is tested
// everywhere: notifications to the running screen reader when it runs and
// the system raises them; else SAPI's voice; else nothing.
enum class WindowsOutput { kNotifications, kVoice, kNone };
WindowsOutput ChooseWindowsOutput(bool screen_reader_running, bool notifications_exist, bool voice_exists);

}  // namespace tamoril
