// The program's words for the player: what --help and --version print go to
// standard output, notices and errors (one line each) to standard error. The
// entry may send them elsewhere: a Windows program started from Explorer has
// no console, and shows them in a message box instead.
#pragma once

#include <string>

namespace plat {

enum class Channel { kOut, kErr };

// Receives every text reported; nullptr restores standard output and error.
using ReportSink = void (*)(Channel channel, const std::string& text);
void SetReportSink(ReportSink sink);

// Reports text (lines ending in '\n') on the channel.
void Report(Channel channel, const std::string& text);

}  // namespace plat
