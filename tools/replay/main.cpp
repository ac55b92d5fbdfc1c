// Program entry of tamoril-replay (see replay.h): the game on a virtual clock,
// played from a script, writing a trace.
#include <iostream>
#include <string>
#include <vector>

#include "replay.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return replay::Main(args, std::cout, std::cerr);
}
