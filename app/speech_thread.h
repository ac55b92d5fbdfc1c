// What every system's speech shares: a short queue of lines that the game
// fills without waiting, and one thread that empties it into the system's
// voice. A line that cuts in drops the lines still waiting. The thread starts
// with the first line; at the end it is given a moment to finish, and a thread
// stuck in a call to a service that never answers is left to end with the
// program (it holds its own share of the queue).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/speech.h"

namespace tamoril::speech {

struct Line {
  std::string text;
  bool cuts_in = false;
  void* window = nullptr;  // the game window's system handle when the line was queued
};

// The system's side, made and used on the speech thread only.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void Say(const Line& line) = 0;
};

// Says on standard error (safe from any thread) that speech is unavailable.
void SayUnavailable(const std::string& why);

class Thread final : public Speech {
 public:
  // `make` runs on the thread, once, before its first line; `window` runs on
  // the game's thread as each line is queued.
  Thread(std::function<std::unique_ptr<Voice>()> make, std::function<void*()> window);
  ~Thread() override;
  void Say(const std::string& line, bool cuts_in) override;

 private:
  struct Shared {
    std::mutex m;
    std::condition_variable wake, done;
    std::deque<Line> waiting;
    bool stop = false;
    bool finished = false;
  };
  static void Run(std::shared_ptr<Shared> shared, std::function<std::unique_ptr<Voice>()> make);

  std::function<std::unique_ptr<Voice>()> make_;
  std::function<void*()> window_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace tamoril::speech
