// The narration's lines on standard output never hold the game: a reader that
// stops reading, or an output that fails, costs lines (said once on standard
// error), never the caller's time. The output here is a stand-in that can be
// held shut like a full pipe, or fail like a full disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/line_output.h"
#include "platform/report.h"

namespace {

std::vector<std::string> g_reported;
void Keep(plat::Channel channel, const std::string& text) {
  if (channel == plat::Channel::kErr) g_reported.push_back(text);
}

// An output that takes bytes while open, holds its writer while shut (a pipe
// whose reader has stopped), and fails every write with `error` when set.
struct Output {
  std::mutex m;
  std::condition_variable cv;
  bool open = true;
  int error = 0;
  int writes = 0;
  std::string written;

  void Set(bool is_open) {
    std::lock_guard<std::mutex> lock(m);
    open = is_open;
    cv.notify_all();
  }
  std::string Written() {
    std::lock_guard<std::mutex> lock(m);
    return written;
  }
};

tamoril::BlockingWrite To(const std::shared_ptr<Output>& out) {
  return [out](std::string_view bytes, int& error) {
    std::unique_lock<std::mutex> lock(out->m);
    ++out->writes;
    out->cv.wait(lock, [&] { return out->open; });
    if (out->error) {
      error = out->error;
      return false;
    }
    out->written.append(bytes);
    return true;
  };
}

std::string LineNumber(int i) { return "line " + std::to_string(i) + " of what the dog says"; }

class LineOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    g_reported.clear();
    plat::SetReportSink(Keep);
  }
  void TearDown() override { plat::SetReportSink(nullptr); }
};

// Every line arrives whole and in order when the reader keeps up (the lines
// here fit the backlog, however late the writing thread runs), and nothing is
// said.
TEST_F(LineOutputTest, EveryLineArrivesInOrderWhenTheReaderKeepsUp) {
  auto out = std::make_shared<Output>();
  std::string want;
  {
    tamoril::LineOutput lines(To(out), "tamoril", "the narration");
    for (int i = 0; i < 1000; ++i) {  // 31 KB
      lines.Write(LineNumber(i));
      want += LineNumber(i) + "\n";
    }
    EXPECT_TRUE(lines.Finish());
  }
  EXPECT_TRUE(out->Written() == want) << "lines lost or out of order";
  EXPECT_TRUE(g_reported.empty()) << g_reported.front();
}

// A reader that stops reading (the pipe full): the lines beyond the backlog
// are left out and the player told once, the caller never waits (it would
// wait here for ever); once the reader reads again, what arrives is whole
// lines in order, from the first, with gaps.
TEST_F(LineOutputTest, AReaderThatStopsCostsLinesNeverTheCallersTime) {
  auto out = std::make_shared<Output>();
  out->Set(false);
  tamoril::LineOutput lines(To(out), "tamoril", "the narration", 4096);
  for (int i = 0; i < 20000; ++i) lines.Write(LineNumber(i));  // far more than 4096 bytes
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0], "tamoril: the narration on standard output is not being read: lines are left out\n");
  out->Set(true);
  EXPECT_FALSE(lines.Finish()) << "lines were lost";
  EXPECT_EQ(g_reported.size(), 1u) << g_reported.back();
  const std::string got = out->Written();
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got.back(), '\n');
  // Whole lines, the first first, the rest in order with gaps where lines were left out.
  std::istringstream in(got);
  std::string line;
  int i = 1;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, LineNumber(0));
  while (std::getline(in, line)) {
    while (i < 20000 && line != LineNumber(i)) ++i;
    ASSERT_LT(i, 20000) << "not a line written, or out of order: " << line;
    ++i;
  }
}

// A reader that has stopped for good when the game ends: the end does not
// wait for it, and says the lines still waiting were lost.
TEST_F(LineOutputTest, TheEndDoesNotWaitForAReaderThatHasStopped) {
  auto out = std::make_shared<Output>();
  out->Set(false);
  {
    tamoril::LineOutput lines(To(out), "tamoril", "the narration");
    lines.Write("the only line");
    EXPECT_FALSE(lines.Finish());
  }
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_NE(g_reported[0].find("lines are left out"), std::string::npos) << g_reported[0];
  out->Set(true);  // the writing thread, left waiting, may end now
}

// An output that fails (a pipe whose reader has gone, a full disk, a closed
// descriptor): one line naming the reason, nothing more is written, and the
// end says lines were lost.
TEST_F(LineOutputTest, AFailedOutputIsSaidOnceAndTheLinesStop) {
  for (const int error : {EPIPE, ENOSPC, EBADF}) {
    SCOPED_TRACE(error);
    g_reported.clear();
    auto out = std::make_shared<Output>();
    out->error = error;
    tamoril::LineOutput lines(To(out), "tamoril", "the narration");
    lines.Write("first");
    // The writing thread finds the failure; a later line tells it.
    while (g_reported.empty()) {
      lines.Write("more");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(g_reported.size(), 1u);
    EXPECT_EQ(g_reported[0], "tamoril: cannot write the narration to standard output: " +
                                 std::string(std::strerror(error)) + "; the game goes on without it\n");
    for (int i = 0; i < 100; ++i) lines.Write("after the failure");
    EXPECT_FALSE(lines.Finish());
    EXPECT_EQ(out->writes, 1) << "written after the failure";
    EXPECT_EQ(g_reported.size(), 1u) << g_reported.back();
  }
}

}  // namespace
