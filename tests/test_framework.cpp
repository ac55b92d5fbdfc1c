// The window framework's safety net: components stay where they were made, the
// media classes are registered by the window that needs them, and tools hook a
// new form before its creation handler runs.
#include <gtest/gtest.h>

#include <type_traits>

#include "game/Unit1.h"
#include "platform/backends/headless/headless_backend.h"
#include "store_test_form.h"

namespace {

// True only when all four operations are missing. Other objects may hold a component's address, as
// the form's kao member does below, and a copy or a move would put the object at a second address.
// The assertions turn a reintroduced copy or move into a compile error.
template <class T>
constexpr bool kStaysPut = !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> &&
                           !std::is_move_constructible_v<T> && !std::is_move_assignable_v<T>;
static_assert(kStaysPut<plat::TComponent>);
static_assert(kStaysPut<plat::TImage>);
static_assert(kStaysPut<plat::TApplicationEvents>);
static_assert(kStaysPut<TBitmapList>);
static_assert(kStaysPut<TWavePlayer>);
static_assert(kStaysPut<TForm1>);

TEST(Framework, TheGameWindowRegistersTheMediaClassesItsDescriptionNames) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  // With no stored description the form starts without the described children, so the two
  // CreateChild calls below depend on the classes being registered by the window itself.
  TForm1* form = app.CreateForm<TForm1>(nullptr, 0);
  EXPECT_NE(form->CreateChild("TBitmapList", "kao"), nullptr);
  EXPECT_NE(form->CreateChild("TWavePlayer", "W_bet"), nullptr);
  // Creating a child under the name of one of the form's members must also fill that member, not
  // just the component list.
  EXPECT_EQ(form->kao, form->FindComponent("kao"));
}

TEST(Framework, FormCreatingRunsBeforeTheCreationHandlerAndOnlyOnce) {
  plat::HeadlessBackend backend;
  plat::TApplication app(backend);
  int calls = 0;
  std::int32_t cpu_step_seen = -1;
  // The watch has to exist before CreateForm and stay alive through it, since the hook runs inside
  // that call.
  const plat::TApplicationWatch watch(app, {.form_creating = [&](plat::TForm& f) {
                                        ++calls;
                                        // The cast holds because TForm1 is the only form this test
                                        // creates.
                                        auto& game = static_cast<TForm1&>(f);
                                        // as the stored description binds it
                                        game.OnCreate = game.NotifyMethod("FormCreate");
                                        cpu_step_seen = game.State().cpu_step;
                                        // Deals the codes in descending order, so deck[0] is 51,
                                        // and returns true to stand in for the form's own shuffle.
                                        game.ShuffleOverride = [](GameState& s) {
                                          for (int i = 0; i < 52; ++i) s.deck[i] = 51 - i;
                                          return true;
                                        };
                                      }});
  TForm1* form = app.CreateForm<TForm1>(nullptr, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cpu_step_seen, 0) << "the hook ran before FormCreate set the opponent waiting";
  EXPECT_EQ(form->State().cpu_step, kCpuWaiting);
  EXPECT_EQ(form->State().deck[0], 51) << "the hook's shuffle replaced the creation handler's";
}

}  // namespace
