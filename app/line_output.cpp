#include "app/line_output.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/report.h"

namespace tamoril {

namespace {
// How long the lines still waiting at the end may take to go out.
constexpr auto kFinishGrace = std::chrono::seconds(1);
}  // namespace

// What the game's thread and the writing thread share. The writing thread
// holds it too: a thread left waiting on a reader that has stopped at the end
// of the program still has it.
struct LineOutput::Shared {
  BlockingWrite write;
  std::mutex m;
  std::condition_variable cv;
  std::string backlog;   // lines waiting for the thread
  bool writing = false;  // the thread is in a write
  bool stop = false;     // the thread ends when it is not writing
  bool failed = false;   // the output failed: nothing more is written
  int error = 0;
  bool dropped = false;  // lines were left out
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      cv.wait(lock, [&] { return stop || (!backlog.empty() && !failed); });
      if (stop) return;
      std::string bytes;
      bytes.swap(backlog);
      writing = true;
      lock.unlock();
      int e = 0;
      const bool ok = write(bytes, e);
      lock.lock();
      writing = false;
      if (!ok) {
        failed = true;
        error = e;
        backlog.clear();
      }
      cv.notify_all();
    }
  }
};

LineOutput::LineOutput(BlockingWrite write, std::string program, std::string what, std::size_t max_backlog)
    : shared_(std::make_shared<Shared>()),
      program_(std::move(program)),
      what_(std::move(what)),
      max_backlog_(max_backlog) {
  shared_->write = std::move(write);
}

LineOutput::~LineOutput() { Finish(); }

void LineOutput::Write(std::string_view line) {
  if (finished_) return;
  {
    std::lock_guard<std::mutex> lock(shared_->m);
    if (!shared_->failed) {
      if (shared_->backlog.size() + line.size() + 1 > max_backlog_) {
        shared_->dropped = true;
      } else {
        shared_->backlog.append(line);
        shared_->backlog += '\n';
        if (!shared_->thread.joinable()) shared_->thread = std::thread([s = shared_] { s->Run(); });
        shared_->cv.notify_all();
      }
    }
  }
  Tell();
}

// Says, once each, that the output failed and that lines were left out (from
// the game's thread: what reports goes nowhere else at the same time).
void LineOutput::Tell() {
  bool failed, dropped;
  int error;
  {
    std::lock_guard<std::mutex> lock(shared_->m);
    failed = shared_->failed;
    dropped = shared_->dropped;
    error = shared_->error;
  }
  if (failed && !told_failed_) {
    told_failed_ = true;
    std::string line = program_ + ": cannot write " + what_ + " to standard output";
    if (error) line += std::string(": ") + std::strerror(error);
    plat::Report(plat::Channel::kErr, line + "; the game goes on without it\n");
  }
  if (dropped && !told_dropped_ && !failed) {
    told_dropped_ = true;
    plat::Report(plat::Channel::kErr,
                 program_ + ": " + what_ + " on standard output is not being read: lines are left out\n");
  }
}

bool LineOutput::Finish() {
  if (finished_) return !told_failed_ && !told_dropped_;
  finished_ = true;
  Shared& s = *shared_;
  bool left_waiting;
  {
    std::unique_lock<std::mutex> lock(s.m);
    s.cv.wait_for(lock, kFinishGrace, [&] { return s.failed || (s.backlog.empty() && !s.writing); });
    left_waiting = !s.failed && (!s.backlog.empty() || s.writing);
    if (left_waiting) s.dropped = true;
    s.stop = true;
    s.cv.notify_all();
  }
  Tell();
  if (s.thread.joinable()) {
    // A thread still in a write waits for a reader that may never read again:
    // it is left to end with the program.
    if (left_waiting) s.thread.detach();
    else s.thread.join();
  }
  return !told_failed_ && !told_dropped_;
}

}  // namespace tamoril
