// Lines for another program on standard output (the narration for a screen
// reader or a speech program), written so that the game never waits for its
// reader. Each line joins a backlog that a thread of the writer's own hands to
// the output; while the reader is behind (a full pipe), the backlog grows up to
// a bound, and lines beyond it are left out. When the output fails (a full
// disk, a pipe whose reader has gone, a closed descriptor) the lines stop
// there. Either way the player is told once, in one line on standard error
// (plat::Report), and the game plays on.
//
// Used from one thread (the game's): Write during the game, Finish at its end.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tamoril {

// Writes all of `bytes`, waiting as long as the reader needs. Returns false
// when the output has failed, with the errno value in `error` (0 if none).
using BlockingWrite = std::function<bool(std::string_view bytes, int& error)>;

// This system's standard output (line_output_posix.cpp, line_output_windows.cpp).
BlockingWrite StandardOutputWrite();

class LineOutput {
 public:
  // The bytes the backlog holds at most: far more than a player's moves make
  // while a reader takes a breath, far less than a game can say.
  static constexpr std::size_t kDefaultBacklog = 64 * 1024;

  // `program` starts every message; `what` names the lines in them, e.g.
  // "the narration".
  LineOutput(BlockingWrite write, std::string program, std::string what, std::size_t max_backlog = kDefaultBacklog);
  ~LineOutput();  // Finish, if not called
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // `line` and a line end, to be written soon; returns at once.
  void Write(std::string_view line);

  // The end: the lines still waiting have a moment to go out (a reader that
  // has stopped reading does not hold the program), then whether every line
  // written has arrived. Says what was not yet said about lost lines.
  bool Finish();

 private:
  struct Shared;
  void Tell();

  std::shared_ptr<Shared> shared_;
  std::string program_, what_;
  std::size_t max_backlog_;
  bool told_failed_ = false, told_dropped_ = false, finished_ = false;
};

}  // namespace tamoril
