#include "app/speech.h"

namespace tamoril {

WindowsOutput ChooseWindowsOutput(bool screen_reader_running, bool notifications_exist, bool voice_exists) {
  if (screen_reader_running && notifications_exist) return WindowsOutput::kNotifications;
  if (voice_exists) return WindowsOutput::kVoice;
  return WindowsOutput::kNone;
}

}  // namespace tamoril
