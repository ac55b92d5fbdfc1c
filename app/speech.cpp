/*
 * Runs the queue between the game and the voice. Say puts a line in the shared state and wakes the
 * worker, which takes lines out one at a time and speaks them with the mutex released. The
 * destructor sets stop and waits for finished, both guarded by that mutex.
 */
#include "app/speech.h"

#include <chrono>
#include <cstdio>

#include "app/speech_thread.h"

namespace tamoril {

// A running reader without notifications falls through to the voice: true, false, true gives
// kVoice.
WindowsOutput ChooseWindowsOutput(bool screen_reader_running, bool notifications_exist, bool voice_exists) {
  if (screen_reader_running && notifications_exist) return WindowsOutput::kNotifications;
  if (voice_exists) return WindowsOutput::kVoice;
  return WindowsOutput::kNone;
}

namespace speech {
namespace {
// At most this many lines wait: a service that takes no lines must not make
// the queue grow without end.
constexpr std::size_t kMaxWaiting = 32;
// How long the end of the program waits for the last line to go.
constexpr auto kGrace = std::chrono::milliseconds(200);
}  // namespace

void SayUnavailable(const std::string& why) {
  std::fputs(("tamoril: speech is unavailable: " + why + "; the game plays on\n").c_str(), stderr);
  std::fflush(stderr);
}

Thread::Thread(std::function<std::unique_ptr<Voice>()> make, std::function<void*()> window)
    : make_(std::move(make)), window_(std::move(window)), shared_(std::make_shared<Shared>()) {}

Thread::~Thread() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(shared_->m);
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  std::unique_lock<std::mutex> lock(shared_->m);
  const bool finished = shared_->done.wait_for(lock, kGrace, [&] { return shared_->finished; });
  lock.unlock();
  // The worker sets finished after its voice is destroyed, so this join is brief; otherwise the
  // detached worker goes on with its own reference to the shared state.
  if (finished) worker_.join();
  else worker_.detach();
}

void Thread::Say(const std::string& line, bool cuts_in) {
  if (!worker_.joinable()) worker_ = std::thread(Run, shared_, make_);
  void* window = window_ ? window_() : nullptr;
  {
    std::lock_guard<std::mutex> lock(shared_->m);
    if (cuts_in) shared_->waiting.clear();
    // The oldest line gives way: with 32 waiting, adding one more still leaves 32.
    if (shared_->waiting.size() >= kMaxWaiting) shared_->waiting.pop_front();
    shared_->waiting.push_back({line, cuts_in, window});
  }
  shared_->wake.notify_one();
}

void Thread::Run(std::shared_ptr<Shared> shared, std::function<std::unique_ptr<Voice>()> make) {
  {
    const std::unique_ptr<Voice> voice = make();
    std::unique_lock<std::mutex> lock(shared->m);
    for (;;) {
      // A stop does not end the loop by itself: lines still waiting are said first, as far as the
      // grace period allows.
      shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.empty(); });
      if (shared->waiting.empty()) break;  // stopping, with nothing left to say
      const Line line = std::move(shared->waiting.front());
      shared->waiting.pop_front();
      lock.unlock();
      voice->Say(line);
      lock.lock();
    }
  }
  std::lock_guard<std::mutex> lock(shared->m);
  shared->finished = true;
  shared->done.notify_all();
}

}  // namespace speech
}  // namespace tamoril
