// Speech on Linux through speech-dispatcher. Its client library is loaded at
// run time (libspeechd.so.2), so the program starts and plays where it is not
// installed; it is reached from the speech thread (speech_thread.h), in the
// library's single-threaded mode, so a server that is slow, stuck or gone
// never holds up the game: the game only puts lines in a short queue.
#include <dlfcn.h>
#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "app/speech.h"
#include "app/speech_thread.h"

namespace tamoril {
namespace {

using Clock = std::chrono::steady_clock;

// The few calls of libspeechd that the narration needs, by their own types.
struct Library {
  decltype(&spd_open2) open2 = nullptr;
  decltype(&spd_close) close = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_set_language) set_language = nullptr;
};

// Loaded once and kept for the program's life (a thread that is stuck in a
// call may outlive the speech object). Null with `why` set when it cannot be.
const Library* LoadLibrary(std::string& why) {
  static const Library* loaded = nullptr;
  static std::string failed;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      failed = "speech-dispatcher's library libspeechd.so.2 is not installed";
      return;
    }
    static Library lib;
    lib.open2 = reinterpret_cast<decltype(lib.open2)>(dlsym(h, "spd_open2"));
    lib.close = reinterpret_cast<decltype(lib.close)>(dlsym(h, "spd_close"));
    lib.say = reinterpret_cast<decltype(lib.say)>(dlsym(h, "spd_say"));
    lib.cancel = reinterpret_cast<decltype(lib.cancel)>(dlsym(h, "spd_cancel"));
    lib.set_language = reinterpret_cast<decltype(lib.set_language)>(dlsym(h, "spd_set_language"));
    if (!lib.open2 || !lib.close || !lib.say || !lib.cancel || !lib.set_language) {
      failed = "libspeechd.so.2 lacks the calls it should have";
      return;
    }
    loaded = &lib;
  });
  why = failed;
  return loaded;
}

// After a failed connection, lines are dropped (not kept for later) and the
// next connection is tried no sooner than this.
constexpr auto kRetryAfter = std::chrono::seconds(2);

// speech-dispatcher, in the library's single-threaded mode: every call is
// made from the speech thread.
class Dispatcher final : public speech::Voice {
 public:
  explicit Dispatcher(std::string language) : language_(std::move(language)) {
    // A server gone mid-game turns the next write into EPIPE on this thread
    // instead of a signal that would end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::string why;
    lib_ = LoadLibrary(why);
    if (!lib_) speech::SayUnavailable(why);
  }
  ~Dispatcher() override {
    if (connection_) lib_->close(connection_);
  }

  void Say(const speech::Line& line) override {
    if (!lib_ || (!connection_ && Clock::now() < retry_at_)) return;  // dropped: no service now
    if (!connection_) Connect();
    if (!connection_) return;
    bool ok = true;
    if (line.cuts_in) ok = lib_->cancel(connection_) == 0;
    ok = ok && lib_->set_language(connection_, language_.c_str()) == 0;
    // Messages queue behind one another (text would interrupt the one being
    // said); a line that cuts in cancels first.
    ok = ok && lib_->say(connection_, SPD_MESSAGE, line.text.c_str()) >= 0;
    if (ok) return;
    if (!reported_) speech::SayUnavailable("speech-dispatcher stopped answering (speaking again when it is back)");
    reported_ = true;
    lib_->close(connection_);
    connection_ = nullptr;
    retry_at_ = Clock::now() + kRetryAfter;
  }

 private:
  void Connect() {
    // The user's own server is started when none runs, as a screen reader's
    // client does; never for an address given (it would be refused).
    const int autospawn = std::getenv("SPEECHD_ADDRESS") ? 0 : 1;
    char* error = nullptr;
    connection_ = lib_->open2("tamoril", "narration", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
    if (connection_) {
      reported_ = false;
    } else {
      if (!reported_)
        speech::SayUnavailable(std::string("speech-dispatcher cannot be reached (") + (error ? error : "no reason given") +
                               ")");
      reported_ = true;
      retry_at_ = Clock::now() + kRetryAfter;
    }
    std::free(error);
  }

  std::string language_;
  const Library* lib_ = nullptr;
  SPDConnection* connection_ = nullptr;
  bool reported_ = false;  // said once for each time the service went missing
  Clock::time_point retry_at_{};
};

// Runs `command` (its standard error discarded) and gives its first line.
std::string FirstLine(const char* command) {
  std::string out;
  if (FILE* p = popen(command, "r")) {
    std::array<char, 256> buf{};
    if (std::fgets(buf.data(), int(buf.size()), p)) out = buf.data();
    pclose(p);
  }
  return out;
}

}  // namespace

std::unique_ptr<Speech> OpenSpeech(plat::Language language, std::function<void*()> window) {
  std::string tag = language == plat::Language::Japanese ? "ja" : "en";
  return std::make_unique<speech::Thread>([tag] { return std::make_unique<Dispatcher>(tag); }, std::move(window));
}

namespace {
bool Ask() {
  // The accessibility bus's own status, then GNOME's setting; each given a
  // moment at most. Missing tools or no session bus: no screen reader (and
  // no bus started just to ask).
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  const std::string bus = FirstLine(
      "timeout 2 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method "
      "org.freedesktop.DBus.Properties.Get org.a11y.Status ScreenReaderEnabled 2>/dev/null");
  if (bus.find("true") != std::string::npos) return true;
  const std::string gnome =
      FirstLine("timeout 2 gsettings get org.gnome.desktop.a11y.applications screen-reader-enabled 2>/dev/null");
  return gnome.rfind("true", 0) == 0;
}
}  // namespace

std::future<bool> ScreenReaderRunning() {
  // A thread of its own, left to end by itself: the answer is never waited for.
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> running = answer->get_future();
  std::thread([answer] { answer->set_value(Ask()); }).detach();
  return running;
}

}  // namespace tamoril
