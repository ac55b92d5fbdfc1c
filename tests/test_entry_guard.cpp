// The entry's guard: what escapes the program's body ends it with exactly one
// "tamoril: " line on the error channel and status 1; a body that returns
// passes its status through and says nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/guard.h"
#include "platform/report.h"

namespace {

std::vector<std::pair<plat::Channel, std::string>> reported;

void Capture(plat::Channel channel, const std::string& text) { reported.emplace_back(channel, text); }

// What the guard reports while running `body`, and the status it returns.
struct Outcome {
  int status;
  std::vector<std::pair<plat::Channel, std::string>> reports;
};
Outcome Guard(const std::function<int()>& body) {
  reported.clear();
  plat::SetReportSink(Capture);
  const int status = tamoril::RunGuarded(body);
  plat::SetReportSink(nullptr);
  return {status, reported};
}

struct Thrown {};  // not a std::exception

TEST(EntryGuard, WhatEscapesTheBodyEndsTheProgramWithOneLine) {
  struct Case {
    const char* name;
    std::function<int()> body;
    std::string line;
  };
  const Case cases[] = {
      {"std::exception", [] () -> int { throw std::runtime_error("the deck ran out"); },
       "tamoril: stopped by an internal error: the deck ran out\n"},
      {"a message over two lines", [] () -> int { throw std::logic_error("first\nsecond"); },
       "tamoril: stopped by an internal error: first second\n"},
      {"not a std::exception", [] () -> int { throw Thrown{}; }, "tamoril: stopped by an internal error\n"},
      {"an int", [] () -> int { throw 7; }, "tamoril: stopped by an internal error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Guard(c.body);
    EXPECT_EQ(o.status, tamoril::kInternalErrorStatus);
    EXPECT_NE(o.status, 0);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].first, plat::Channel::kErr);
    EXPECT_EQ(o.reports[0].second, c.line);
  }
}

TEST(EntryGuard, ABodyThatReturnsKeepsItsStatusAndItsWords) {
  for (int status : {0, 1, 2}) {
    SCOPED_TRACE(status);
    const Outcome o = Guard([status] {
      plat::Report(plat::Channel::kOut, "tamoril 1.0\n");
      return status;
    });
    EXPECT_EQ(o.status, status);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].second, "tamoril 1.0\n");
  }
}

TEST(EntryGuard, WhatTheBodyOwnsIsGoneBeforeTheLine) {
  // The body's locals (the window, SDL) are destroyed by the unwinding, before
  // the line is reported.
  std::vector<std::string> events;
  struct Owned {
    std::vector<std::string>* events;
    ~Owned() { events->push_back("destroyed"); }
  };
  static std::vector<std::string>* log = nullptr;
  log = &events;
  plat::SetReportSink([](plat::Channel, const std::string& text) { log->push_back(text); });
  const int status = tamoril::RunGuarded([&]() -> int {
    Owned owned{&events};
    throw std::runtime_error("late");
  });
  plat::SetReportSink(nullptr);
  EXPECT_EQ(status, tamoril::kInternalErrorStatus);
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed", "tamoril: stopped by an internal error: late\n"}));
}

}  // namespace
