// A small window class for the store tests: one component of each kind, and
// handlers that record their calls. Its description is tests/data/mini_form.txt.
#pragma once

#include <string>
#include <vector>

#include "media/BmpList.h"
#include "media/Media.h"
#include "media/WavePlay.h"
#include "platform/vcl.h"

// The constructor ties names to the component pointers and to handler lambdas, so that components
// and events can be matched by name. Each handler only appends to `calls`, whose order is
// therefore the order in which the handlers ran.
class TMiniForm : public plat::TForm {
 public:
  explicit TMiniForm(plat::TApplication& app) : plat::TForm(app) {
    RegisterMediaClasses();
    Publish("Image1", Image1);
    Publish("strip", strip);
    Publish("ApplicationEvents1", ApplicationEvents1);
    Publish("W_clip", W_clip);
    notify_methods_["FormCreate"] = [this](plat::TComponent*) { calls.push_back("FormCreate"); };
    notify_methods_["FormPaint"] = [this](plat::TComponent*) { calls.push_back("FormPaint"); };
    // The position becomes part of the entry: a press at (12, 34) is recorded as "FormMouseDown 12
    // 34". The button and the unsigned argument are dropped.
    mouse_methods_["FormMouseDown"] = [this](plat::TComponent*, plat::TMouseButton, unsigned, int x, int y) {
      calls.push_back("FormMouseDown " + std::to_string(x) + " " + std::to_string(y));
    };
    idle_methods_["ApplicationEvents1Idle"] = [this](plat::TComponent*, bool&) {
      calls.push_back("ApplicationEvents1Idle");
    };
  }
  const char* ClassName() const override { return "TMiniForm"; }

  plat::TImage* Image1 = nullptr;
  TBitmapList* strip = nullptr;
  plat::TApplicationEvents* ApplicationEvents1 = nullptr;
  TWavePlayer* W_clip = nullptr;
  std::vector<std::string> calls;
};
