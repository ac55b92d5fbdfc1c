// The application's watchers: each registers itself, none depends on who
// came first, and they and the application may come and go in any order,
// even from inside a call.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"

namespace {

using plat::InputEvent;

InputEvent Key(char c) {
  InputEvent e{InputEvent::Kind::Key, 0, 0, plat::TMouseButton::mbLeft, {}};
  e.key = c;
  return e;
}

// An application with a window of 100 x 100 pixels that takes presses.
struct Window {
  plat::HeadlessBackend backend;
  plat::TApplication app{backend};
  Window() {
    TForm1* form = app.CreateForm<TForm1>(nullptr, 0);
    form->SetClientSize(100, 100);
  }
  // Dispatches `e` as an event from the system.
  void Arrive(const InputEvent& e) {
    backend.At(0, {e, {}});
    app.ProcessMessages();
  }
};

// A key's watcher that writes down what it sees, and an actor that turns the
// key 'p' into a press at (10, 20): the trace reads the key first and then its
// press, whichever registered first.
TEST(Observers, AKeyIsSeenBeforeThePressItMakesWhoeverCameFirst) {
  for (const bool trace_first : {true, false}) {
    SCOPED_TRACE(trace_first ? "the trace registered first" : "the actor registered first");
    Window w;
    std::vector<std::string> seen;
    auto trace = [&] {
      return std::make_unique<plat::TApplicationWatch>(
          w.app, plat::TApplicationCalls{
                     .watch_input =
                         [&](const InputEvent& e) {
                           if (e.kind == InputEvent::Kind::Key) seen.push_back("key " + std::to_string(e.key));
                         },
                     .input_handled =
                         [&](const InputEvent& e) {
                           seen.push_back("press " + std::to_string(e.x) + "," + std::to_string(e.y));
                         }});
    };
    auto actor = [&] {
      return std::make_unique<plat::TApplicationWatch>(
          w.app, plat::TApplicationCalls{.take_input = [&](const InputEvent& e) {
            if (e.kind == InputEvent::Kind::Key && e.key == 'p') w.app.PressAt(plat::TMouseButton::mbLeft, 10, 20);
          }});
    };
    std::unique_ptr<plat::TApplicationWatch> first = trace_first ? trace() : actor();
    std::unique_ptr<plat::TApplicationWatch> second = trace_first ? actor() : trace();
    w.Arrive(Key('p'));
    EXPECT_EQ(seen, (std::vector<std::string>{"key " + std::to_string(std::uint32_t('p')), "press 10,20"}));
  }
}

// Watchers that change the list while a call goes down it: the one removed is
// not called again, not even later in the same call; the one added starts
// with the next event; the one that removes itself is left out from then on.
TEST(Observers, TheListChangesFromInsideACallSafely) {
  Window w;
  std::vector<std::string> calls;
  std::unique_ptr<plat::TApplicationWatch> later, added;
  std::unique_ptr<plat::TApplicationWatch> self;
  const plat::TApplicationWatch changer(w.app, {.input_handled = [&](const InputEvent&) {
                                          calls.push_back("changer");
                                          later.reset();  // removed before its turn
                                          if (!added)
                                            added = std::make_unique<plat::TApplicationWatch>(
                                                w.app, plat::TApplicationCalls{.input_handled = [&](const InputEvent&) {
                                                  calls.push_back("added");
                                                }});
                                        }});
  later = std::make_unique<plat::TApplicationWatch>(
      w.app, plat::TApplicationCalls{.input_handled = [&](const InputEvent&) { calls.push_back("later"); }});
  self = std::make_unique<plat::TApplicationWatch>(w.app, plat::TApplicationCalls{.input_handled = [&](const InputEvent&) {
                                                     calls.push_back("self");
                                                     self.reset();
                                                   }});
  w.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "self"}));
  calls.clear();
  w.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"changer", "added"}));
}

// A press made from inside a press's call is watched whole by every watcher,
// the outer call's list unchanged after it.
TEST(Observers, ANestedCallReachesEveryWatcherAndTheOuterCallGoesOn) {
  Window w;
  std::vector<std::string> calls;
  bool nested = false;
  const plat::TApplicationWatch a(w.app, {.input_handled = [&](const InputEvent& e) {
                                    calls.push_back("a " + std::to_string(e.x));
                                    if (!nested) {
                                      nested = true;
                                      w.app.PressAt(plat::TMouseButton::mbLeft, 2, 2);
                                    }
                                  }});
  const plat::TApplicationWatch b(
      w.app, {.input_handled = [&](const InputEvent& e) { calls.push_back("b " + std::to_string(e.x)); }});
  w.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "a 2", "b 2", "b 1"}));
}

// The application and a watcher may end in either order; a watcher added
// twice is called once; one added to a second application leaves the first.
TEST(Observers, WatchersAndTheApplicationEndInEitherOrder) {
  int calls = 0;
  auto count = plat::TApplicationCalls{.input_handled = [&](const InputEvent&) { ++calls; }};
  {
    auto w = std::make_unique<Window>();
    plat::TApplicationWatch watch(w->app, count);
    w->app.AddObserver(watch);  // twice is once
    w->app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
    EXPECT_EQ(calls, 1);
    w.reset();  // the application goes first; the watch ends after it
  }
  {
    Window w;
    {
      const plat::TApplicationWatch watch(w.app, count);
    }  // the watch goes first
    w.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
    EXPECT_EQ(calls, 1);
  }
  {
    Window one, two;
    plat::TApplicationWatch watch(one.app, count);
    two.app.AddObserver(watch);
    one.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
    EXPECT_EQ(calls, 1) << "the first application still called the watcher it lost";
    two.app.PressAt(plat::TMouseButton::mbLeft, 1, 1);
    EXPECT_EQ(calls, 2);
  }
}

}  // namespace
