#include "platform/report.h"

#include <cstdio>

namespace plat {

namespace {
ReportSink g_sink = nullptr;
}

void SetReportSink(ReportSink sink) { g_sink = sink; }

void Report(Channel channel, const std::string& text) {
  if (g_sink) {
    g_sink(channel, text);
    return;
  }
  std::FILE* f = channel == Channel::kOut ? stdout : stderr;
  std::fputs(text.c_str(), f);
  std::fflush(f);
}

}  // namespace plat
