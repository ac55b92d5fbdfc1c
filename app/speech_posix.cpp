// Speech on Linux through speech-dispatcher. Its client library is loaded at
// run time (libspeechd.so.2), so the program starts and plays where it is not
// installed; it is reached from one thread of this file's own, in the
// library's single-threaded mode, so a server that is slow, stuck or gone
// never holds up the game: the game only puts lines in a short queue.
#include <dlfcn.h>
#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "app/speech.h"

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

void SayUnavailable(const std::string& why) {
  // Straight to standard error (thread-safe): this runs on the speech thread.
  std::fputs(("tamoril: speech is unavailable: " + why + "; the game plays on\n").c_str(), stderr);
  std::fflush(stderr);
}

// Lines waiting for the speech thread. At most this many wait: a server that
// takes no lines must not make the queue grow without end.
constexpr std::size_t kMaxWaiting = 32;
// After a failed connection, lines are dropped (not kept for later) and the
// next connection is tried no sooner than this.
constexpr auto kRetryAfter = std::chrono::seconds(2);

struct Line {
  std::string text;
  bool cuts_in = false;
};

// What the game and the speech thread share. Held by both, so that a thread
// stuck in a call to a server that never answers may outlive the object.
struct Shared {
  std::mutex m;
  std::condition_variable wake, done;
  std::deque<Line> waiting;
  bool stop = false;
  bool finished = false;
};

class SpeechDispatcher final : public Speech {
 public:
  explicit SpeechDispatcher(plat::Language language)
      : language_(language == plat::Language::Japanese ? "ja" : "en"), shared_(std::make_shared<Shared>()) {}

  ~SpeechDispatcher() override {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(shared_->m);
      shared_->stop = true;
    }
    shared_->wake.notify_all();
    // A moment for the last line to go; a thread stuck in a call to a server
    // that never answers is left to end with the program.
    std::unique_lock<std::mutex> lock(shared_->m);
    if (shared_->done.wait_for(lock, std::chrono::milliseconds(200), [&] { return shared_->finished; })) {
      lock.unlock();
      worker_.join();
    } else {
      lock.unlock();
      worker_.detach();
    }
  }

  void Say(const std::string& line, bool cuts_in) override {
    if (!worker_.joinable()) worker_ = std::thread(Run, shared_, language_);
    {
      std::lock_guard<std::mutex> lock(shared_->m);
      if (cuts_in) shared_->waiting.clear();
      if (shared_->waiting.size() >= kMaxWaiting) shared_->waiting.pop_front();
      shared_->waiting.push_back({line, cuts_in});
    }
    shared_->wake.notify_one();
  }

 private:
  static void Run(std::shared_ptr<Shared> shared, std::string language) {
    // A server gone mid-game turns the next write into EPIPE on this thread
    // instead of a signal that would end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::string why;
    const Library* lib = LoadLibrary(why);
    if (!lib) SayUnavailable(why);
    SPDConnection* connection = nullptr;
    bool reported = !lib;
    Clock::time_point retry_at{};
    std::unique_lock<std::mutex> lock(shared->m);
    for (;;) {
      shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.empty(); });
      if (shared->waiting.empty()) break;  // stopping, with nothing left to say
      Line line = std::move(shared->waiting.front());
      shared->waiting.pop_front();
      if (!lib || (!connection && Clock::now() < retry_at)) continue;  // dropped: no service now
      lock.unlock();
      if (!connection) {
        // The user's own server is started when none runs, as a screen
        // reader's client does; never for an address given (it would be refused).
        const int autospawn = std::getenv("SPEECHD_ADDRESS") ? 0 : 1;
        char* error = nullptr;
        connection = lib->open2("tamoril", "narration", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
        if (!connection) {
          if (!reported) SayUnavailable(std::string("speech-dispatcher cannot be reached (") +
                                        (error ? error : "no reason given") + ")");
          reported = true;
          retry_at = Clock::now() + kRetryAfter;
        } else {
          reported = false;
        }
        std::free(error);
      }
      if (connection) {
        bool ok = true;
        if (line.cuts_in) ok = lib->cancel(connection) == 0;
        ok = ok && lib->set_language(connection, language.c_str()) == 0;
        ok = ok && lib->say(connection, SPD_TEXT, line.text.c_str()) >= 0;
        if (!ok) {
          if (!reported) SayUnavailable("speech-dispatcher stopped answering (speaking again when it is back)");
          reported = true;
          lib->close(connection);
          connection = nullptr;
          retry_at = Clock::now() + kRetryAfter;
        }
      }
      lock.lock();
    }
    lock.unlock();
    if (connection) lib->close(connection);
    lock.lock();
    shared->finished = true;
    shared->done.notify_all();
  }

  std::string language_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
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

std::unique_ptr<Speech> OpenSpeech(plat::Language language, std::function<void*()>) {
  return std::make_unique<SpeechDispatcher>(language);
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
