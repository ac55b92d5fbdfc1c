// Our window framework: the application object, components, the form and its
// picture controls. It gives the game the same shape it always had (a form class
// with published components and event handlers, an idle event with a Done flag,
// ProcessMessages inside waits) on top of a Backend.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/damage.h"
#include "platform/graphics.h"
#include "platform/held_bytes.h"

namespace plat {

class TForm;
class StoreValue;

// The size of what a component shows: frame width, height and number of frames
// (all 0 for a component that shows no picture). A picture that replaces
// another must keep it (ReadFormPictures).
struct PictureFrames {
  int width = 0, height = 0, frames = 0;
  bool operator==(const PictureFrames&) const = default;
};

// Something that can be copied from another object of a related class.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // Copies `source` into this object. The default knows no source and raises
  // EConvertError, as the framework's assignment does.
  virtual void Assign(const TPersistent* source);
  virtual const char* ClassName() const = 0;
};

// An owned, named part of a form. The stored form description creates components
// by class name and hands them their stored properties one by one. Components
// are neither copied nor moved: they hand out callbacks that hold `this`, and
// their owner keeps them where they were made. Assign copies content.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  TComponent* Owner() const { return owner_; }
  std::string Name;

  // Applies one stored property (name as stored, e.g. "Bitmap.Data"). Returns
  // false for a property this class does not know. Throws on a value of the
  // wrong type.
  virtual bool ReadProperty(const std::string& name, const StoreValue& value);
  virtual PictureFrames ShownFrames() const { return {}; }
  // Reads now what the component left to read until it is needed (a strip's
  // rows). The application calls it on every component of its form once the
  // first picture is on the screen, so that the window shows without waiting
  // for it and play never does.
  virtual void ReadAhead() {}

 private:
  TComponent* owner_;
};

// A class factory for the form reader: creates components by class name.
using ComponentFactory = std::function<std::unique_ptr<TComponent>(TComponent* owner)>;
void RegisterComponentClass(const std::string& class_name, ComponentFactory factory);
std::unique_ptr<TComponent> CreateComponentOfClass(const std::string& class_name, TComponent* owner);

enum TShiftState : unsigned { ssNone = 0 };
using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent = std::function<void(TComponent* sender, TMouseButton, unsigned shift, int x, int y)>;
using TIdleEvent = std::function<void(TComponent* sender, bool& done)>;

class TJPEGImage;

// The largest distance from the window's corner a picture may be placed at or
// be wide or high: far beyond any window, and small enough that a place plus a
// size never leaves 32 bits.
constexpr int kMaxPicturePlace = 1 << 24;

// A picture control covering part of the form. It is painted after the form's
// own OnPaint, over what the form drew. A disabled picture passes mouse presses
// to the form.
class TImage : public TComponent {
 public:
  explicit TImage(TComponent* owner);
  const char* ClassName() const override { return "TImage"; }
  bool ReadProperty(const std::string& name, const StoreValue& value) override;
  PictureFrames ShownFrames() const override;

  int Left = 0, Top = 0, Width = 105, Height = 105;
  bool Enabled = true, ShowHint = false, ParentShowHint = true;
  bool Visible() const { return visible_; }
  // Showing or hiding asks the form to repaint the picture's area.
  void SetVisible(bool v);
  // The picture's pixels (empty when none). A stored JPEG is decoded here, the
  // first time the picture is needed: the end pictures are seen only at the
  // end of a game, so the start-up does not pay for them.
  TBitmap& Picture();
  // Keeps a JPEG file image whose header has been checked (it gave the
  // picture's size), for Picture() to decode. The file is copied, unless
  // `lasting`: it is built into the program and outlives the picture, and is
  // read where it lies.
  void SetJpeg(std::span<const std::uint8_t> jpeg, int width, int height, bool lasting = false);
  // The picture's rectangle (its far edges held inside 32 bits).
  TRect BoundsRect() const { return {Left, Top, SpanEnd(Left, Width), SpanEnd(Top, Height)}; }

 private:
  bool visible_ = true;
  TBitmap picture_;
  // The pending JPEG file image.
  HeldBytes jpeg_;
  int jpeg_w_ = 0, jpeg_h_ = 0;
};

class TApplication;

// The main window. Its canvas draws into the framebuffer that the backend shows.
class TForm : public TComponent {
 public:
  explicit TForm(TApplication& app);
  ~TForm() override;
  const char* ClassName() const override { return "TForm"; }
  bool ReadProperty(const std::string& name, const StoreValue& value) override;

  TApplication& Application() const { return app_; }

  // Window settings (from the stored description).
  std::string Caption;
  int Left = 0, Top = 0;
  int ClientWidth() const { return client_w_; }
  int ClientHeight() const { return client_h_; }
  void SetClientSize(int w, int h);
  TColor Color = 0xFFFFFF;
  std::vector<std::uint8_t> Icon;  // ICO file image
  std::string BorderStyle = "bsSizeable";
  std::vector<std::string> BorderIcons;
  bool Scaled = true, OldCreateOrder = true;
  int PixelsPerInch = 96;
  std::string FontName, FontCharset;
  int FontHeight = 0;
  std::vector<std::string> FontStyle;

  TCanvas& Canvas() { return *canvas_; }
  const std::vector<std::uint32_t>& Framebuffer() const { return fb_; }

  // Events, bound by name from the stored description.
  TNotifyEvent OnCreate, OnPaint;
  TMouseEvent OnMouseDown;

  // The part of the client area to repaint at the next ProcessMessages.
  void Invalidate(const TRect& r);
  void Invalidate() { Invalidate({0, 0, client_w_, client_h_}); }

  // Components owned by the form, in creation order.
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  TComponent* FindComponent(const std::string& name) const;
  // The names of the published component fields, which the stored description
  // must all create.
  std::vector<std::string> PublishedNames() const;
  // Creates a component of the class, names it, and binds it to the published
  // field of that name. Throws std::runtime_error when there is no such field,
  // the class is unknown, or the class does not fit the field.
  TComponent* CreateChild(const std::string& class_name, const std::string& name);

  // For the form reader: event handlers by name. Empty when unknown.
  virtual TNotifyEvent NotifyMethod(const std::string& name);
  virtual TMouseEvent MouseMethod(const std::string& name);
  virtual TIdleEvent IdleMethod(const std::string& name);

  // Paints the invalid part: erased to Color, OnPaint, then the visible pictures.
  void PaintInvalid();
  bool HasInvalid() const { return !invalid_.Empty(); }
  // Delivers a mouse press at client coordinates.
  void MouseDown(TMouseButton b, int x, int y);

 protected:
  // A published component field: binds a component created by the reader.
  struct Field {
    std::function<bool(TComponent*)> bind;  // false: the class does not fit
  };
  void PublishField(const std::string& name, Field f) { fields_[name] = std::move(f); }
  template <class T>
  void Publish(const std::string& name, T*& slot) {
    PublishField(name, {[&slot](TComponent* c) {
                   auto* t = dynamic_cast<T*>(c);
                   if (!t) return false;
                   slot = t;
                   return true;
                 }});
  }
  std::map<std::string, TNotifyEvent> notify_methods_;
  std::map<std::string, TMouseEvent> mouse_methods_;
  std::map<std::string, TIdleEvent> idle_methods_;

 private:
  TApplication& app_;
  int client_w_ = 0, client_h_ = 0;
  std::vector<std::uint32_t> fb_;
  std::unique_ptr<TCanvas> canvas_;
  TRect invalid_;
  std::map<std::string, Field> fields_;
  std::vector<std::unique_ptr<TComponent>> components_;
};

// Delivers the application's idle event to its OnIdle handler.
class TApplicationEvents : public TComponent {
 public:
  explicit TApplicationEvents(TComponent* owner);
  ~TApplicationEvents() override;
  const char* ClassName() const override { return "TApplicationEvents"; }
  bool ReadProperty(const std::string& name, const StoreValue& value) override;
  TIdleEvent OnIdle;
};

class TApplication;

// A watcher of the application: the entries' front ends (keys and the focus,
// the narration, settings), the replay's trace, tests. It overrides the calls
// it wants (each does nothing here) and registers itself:
//
//   app.AddObserver(*this);                       // a class of its own
//   plat::TApplicationWatch w(app, {.played = f});  // a few functions
//
// The application calls every observer of one event in the order they were
// added, yet no observer may count on that order: only looking comes first
// (WatchInput for all, then TakeInput for all), so a trace sees a key before
// any press that key makes, whoever registered first. Everything runs on the
// message loop's one thread, inside the loop's calls (a press, a wait, an idle
// call, a repaint), nested as those are. An observer may add or remove
// observers, itself too, from inside a call: one added starts with the next
// event. An observer watches one application at a time, and the two may end
// in either order: each leaves the other's list when it goes.
class TApplicationObserver {
 public:
  TApplicationObserver() = default;
  TApplicationObserver(const TApplicationObserver&) = delete;
  TApplicationObserver& operator=(const TApplicationObserver&) = delete;

  // A new main form: its components exist and its creation handler
  // (OnCreate) has not run yet (a test deck goes in here).
  virtual void FormCreating(TForm&) {}
  // Every input event as it arrives, before it is dispatched: looking only.
  virtual void WatchInput(const InputEvent&) {}
  // Then the same event, to act on: keys and pointer moves reach only these
  // (the form takes neither); a press made here (PressAt) is dispatched at once.
  virtual void TakeInput(const InputEvent&) {}
  // After each handled press, the system's or PressAt's.
  virtual void InputHandled(const InputEvent&) {}
  // After each idle call has returned (its handlers ran).
  virtual void IdleReturned() {}
  // After each repaint of the form.
  virtual void Painted() {}
  // A picture shown or hidden.
  virtual void PictureShown(const TImage&) {}
  // A clip started (muted or not), by its name.
  virtual void Played(const std::string&) {}

 protected:
  virtual ~TApplicationObserver();

 private:
  friend class TApplication;
  TApplication* watched_ = nullptr;
};

// The calls of one watcher made of functions, for TApplicationWatch; those
// left empty are not watched.
struct TApplicationCalls {
  std::function<void(TForm&)> form_creating = {};
  std::function<void(const InputEvent&)> watch_input = {};
  std::function<void(const InputEvent&)> take_input = {};
  std::function<void(const InputEvent&)> input_handled = {};
  std::function<void()> idle_returned = {};
  std::function<void()> painted = {};
  std::function<void(const TImage&)> picture_shown = {};
  std::function<void(const std::string& clip)> played = {};
};

// An observer made of functions, registered for as long as it lives.
class TApplicationWatch final : public TApplicationObserver {
 public:
  TApplicationWatch(TApplication& app, TApplicationCalls calls);
  ~TApplicationWatch() = default;

  void FormCreating(TForm& f) override { if (calls_.form_creating) calls_.form_creating(f); }
  void WatchInput(const InputEvent& e) override { if (calls_.watch_input) calls_.watch_input(e); }
  void TakeInput(const InputEvent& e) override { if (calls_.take_input) calls_.take_input(e); }
  void InputHandled(const InputEvent& e) override { if (calls_.input_handled) calls_.input_handled(e); }
  void IdleReturned() override { if (calls_.idle_returned) calls_.idle_returned(); }
  void Painted() override { if (calls_.painted) calls_.painted(); }
  void PictureShown(const TImage& i) override { if (calls_.picture_shown) calls_.picture_shown(i); }
  void Played(const std::string& clip) override { if (calls_.played) calls_.played(clip); }

 private:
  TApplicationCalls calls_;
};

// The application object: owns the message loop.
class TApplication {
 public:
  explicit TApplication(Backend& backend) : backend_(backend) {}
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  // The form goes first: its components still talk to the application and
  // its observers; then the observers are let go.
  ~TApplication();
  Backend& backend() { return backend_; }

  // Does nothing: the entry keeps the program's usual shape (Initialize,
  // Title, CreateForm, Run), and nothing needs setting up before the form.
  void Initialize() {}
  std::string Title;
  std::string HelpFile;  // kept; nothing opens help

  // Creates the main form: the form object, its components from the stored
  // description `store` (when given), then the observers' FormCreating, then its
  // OnCreate.
  // `pictures` (when given) is a second store read after the first that
  // replaces some components' pictures (ReadFormPictures): another language's
  // lettering.
  template <class F>
  F* CreateForm(const std::uint8_t* store, std::size_t size, const std::uint8_t* pictures = nullptr,
                std::size_t pictures_size = 0) {
    auto f = std::make_unique<F>(*this);
    F* raw = f.get();
    LoadAndCreate(std::move(f), store, size, pictures, pictures_size);
    return raw;
  }
  void DestroyForm() { form_.reset(); }
  // The stores given to CreateForm are built into the program and live as
  // long as it: the strips keep their BMP files where they lie there.
  bool StoresBuiltIn = false;

  // Shows the main window and runs the message loop until the window closes.
  // Returns false when no window could be opened.
  bool Run();
  // The pieces of Run, for tests that go one loop turn at a time: Show opens the
  // window; Step dispatches what waits, runs the idle handler once and, when it
  // reports Done, sleeps until the next event. Step returns false once the loop
  // is over (window closed, or no event can come any more).
  bool Show();
  bool Step();
  // Dispatches every waiting event (presses, closing, then the repaint of the
  // invalid part) and returns when none waits. Never calls the idle handler.
  void ProcessMessages();
  // True once the window was closed.
  bool Terminated() const { return terminated_; }

  std::uint32_t GetTickCount() { return backend_.GetTickCount(); }
  // Blocks until an event arrives or ms pass (the waits use it between dispatches).
  void WaitForEvent(std::uint32_t ms) { Flush(); backend_.WaitEvent(ms); }
  // Shows what changed since the last call: the damage list, if any.
  void Flush();

  // Idle handlers (TApplicationEvents register themselves).
  void AddIdleHandler(TApplicationEvents* e);
  void RemoveIdleHandler(TApplicationEvents* e);
  // Runs the idle handlers once; returns Done.
  bool Idle();
  unsigned IdleCalls() const { return idle_calls_; }

  // A press at client pixels (x, y), delivered as a mouse press there is.
  void PressAt(TMouseButton b, int x, int y);

  // The watchers (TApplicationObserver above). Adding one twice is adding it
  // once; adding one that watches another application moves it here.
  void AddObserver(TApplicationObserver& o);
  void RemoveObserver(TApplicationObserver& o);

  // A part of the window the next present must show: pixels the canvas
  // changed, or a part the system asks for again (shown, uncovered, resized).
  void NoteDrawn(const TRect& r) { damage_.Add(r); }

  // The sound layer, for the sound players: starts a clip (its name is for
  // observers), and stops using bytes that are about to change or go.
  void PlaySound(const std::string& name, const std::uint8_t* data, std::size_t size) {
    Notify(&TApplicationObserver::Played, name);
    if (!muted_) backend_.PlaySound(data, size);
  }
  void PlayingBytesGo(const std::uint8_t* data) { backend_.ForgetSound(data); }
  void SetMuted(bool m) { muted_ = m; }
  bool Muted() const { return muted_; }

  // Calls `call` on every observer (TForm and TImage report through it).
  template <class... Params, class... Args>
  void Notify(void (TApplicationObserver::*call)(Params...), Args&&... args) {
    ++notifying_;
    struct Done {
      TApplication& app;
      ~Done() { app.NotifyDone(); }
    } done{*this};
    const std::size_t n = observers_.size();  // one added now starts with the next event
    for (std::size_t i = 0; i < n; ++i)
      if (TApplicationObserver* o = observers_[i]) (o->*call)(args...);
  }

 private:
  void NotifyDone();
  void LoadAndCreate(std::unique_ptr<TForm> f, const std::uint8_t* store, std::size_t size,
                     const std::uint8_t* pictures, std::size_t pictures_size);
  void Dispatch(const InputEvent& e);

  Backend& backend_;
  std::unique_ptr<TForm> form_;
  std::vector<TApplicationEvents*> idle_handlers_;
  // Removed ones are emptied while a call runs, and dropped once none does.
  std::vector<TApplicationObserver*> observers_;
  int notifying_ = 0;
  bool terminated_ = false;
  bool shown_ = false;
  bool read_ahead_ = false;  // the components have read ahead (after the first present)
  bool muted_ = false;
  unsigned idle_calls_ = 0;
  DamageList damage_;
};

// The form reader: applies a stored description to a new form. Throws
// StoreError naming the object and property on anything it cannot read (a
// FormStoreError once the store has parsed: what the form refuses).
// `built_in`: the store is built into the program and lives as long as it, so
// the strips keep their BMP files where they lie there instead of copying them.
void ReadFormStore(TForm& form, const std::uint8_t* data, std::size_t size, bool built_in = false);
// Applies a store of replacement pictures to a form already read: a record for
// the same form class whose children name existing components of the same class
// and set their pictures (and the settings that divide them into frames; mkstore
// --replaces makes sure they are the ones the first store holds).
// Throws StoreError naming the component when a record names no component,
// another class, or changes what a component shows in size or frames.
void ReadFormPictures(TForm& form, const std::uint8_t* data, std::size_t size, bool built_in = false);

}  // namespace plat
