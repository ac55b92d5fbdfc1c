// The program's words for the player: what --help and --version print go to
// standard output, notices and errors (one line each) to standard error. The
// entry may send them elsewhere: a Windows program started from Explorer has
// no console, and shows them in a message box instead.
//
// What is reported is made safe to show first (platform/printable.h): control
// bytes other than the line ends, and bytes that are not UTF-8, as \xHH.
#pragma once

#include <string>

namespace plat {

enum class Channel { kOut, kErr };

// Receives every text reported; nullptr restores standard output and error.
using ReportSink = void (*)(Channel channel, const std::string& text);
void SetReportSink(ReportSink sink);

// Reports text (lines ending in '\n') on the channel. A line that standard
// error cannot take (a full disk, a pipe nobody reads) is lost without ending
// the program; a text standard output cannot take is remembered for
// ReportedStatus.
void Report(Channel channel, const std::string& text);

// The exit status of a program ending with `status`: when standard output
// could not take what was asked for (--help into a full disk or a closed
// output), a success becomes status 1, after one line on standard error
// starting with `program`.
int ReportedStatus(const char* program, int status);

}  // namespace plat
