// The narration's speech: the Windows choice of output (on every system, so
// that it is checked everywhere), and on Linux a speech service that cannot be
// reached: one line on standard error, and the speech object ends at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/speech.h"

namespace {

using tamoril::WindowsOutput;

TEST(SpeechChoice, TheScreenReaderWhenItRunsAndTheSystemNotifiesElseTheVoice) {
  struct Case {
    bool reader, notifications, voice;
    WindowsOutput out;
  } const kCases[] = {
      {true, true, true, WindowsOutput::kNotifications},
      {true, true, false, WindowsOutput::kNotifications},
      {true, false, true, WindowsOutput::kVoice},    // Windows 7 and 8: no notifications
      {false, true, true, WindowsOutput::kVoice},    // asked for with no screen reader running
      {false, false, true, WindowsOutput::kVoice},
      {true, false, false, WindowsOutput::kNone},
      {false, true, false, WindowsOutput::kNone},   // no voice installed (Wine without SAPI)
      {false, false, false, WindowsOutput::kNone},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(tamoril::ChooseWindowsOutput(c.reader, c.notifications, c.voice), c.out)
        << "reader " << c.reader << ", notifications " << c.notifications << ", voice " << c.voice;
}

#ifndef _WIN32
TEST(SpeechDispatcher, AServiceThatIsNotThereCostsOneLineAndTheGamePlaysOn) {
  const std::string socket = testing::TempDir() + "tamoril_no_speech_here.sock";
  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).c_str(), 1);
  testing::internal::CaptureStderr();
  {
    auto speech = tamoril::OpenSpeech(plat::Language::English, {});
    speech->Say("Tamoril. Press Enter or Space to play.", false);
    speech->Say("Your cards: ace of spades.", true);
    speech->Say("Card 1, ace of spades", false);
  }  // the line goes before the speech object has ended
  const std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("SPEECHD_ADDRESS");
  EXPECT_EQ(err.rfind("tamoril: speech is unavailable: speech-dispatcher cannot be reached", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}
#endif

}  // namespace
