/*
 * Runs a form window on top of a Backend. Input events are polled and passed to the observers and,
 * for presses, to the form; areas marked invalid are merged into one rectangle and repainted
 * through the canvas into the framebuffer. The canvas reports what it draws to the application's
 * damage list, and Flush hands that list to the backend. Components are made by class name through
 * a registry and are owned by the form, which must exist before Show can open a window.
 */
#include "platform/vcl.h"

#include <algorithm>
#include <utility>

#include "platform/jpeg.h"
#include "platform/store.h"

namespace plat {

void TPersistent::Assign(const TPersistent* source) {
  throw EConvertError(std::string("Cannot assign a ") + (source ? source->ClassName() : "nil") + " to a " +
                      ClassName());
}

// The position is still read as an integer, so a stored value of another type throws StoreError
// instead of passing unnoticed.
bool TComponent::ReadProperty(const std::string& name, const StoreValue& value) {
  // Design-time positions of non-visual components: stored, no effect at run time.
  if (name == "Left" || name == "Top") {
    (void)value.AsInt();
    return true;
  }
  return false;
}

namespace {
// Built on first use, so a class can be registered during static initialisation, whatever order
// the files are initialised in.
std::map<std::string, ComponentFactory>& Registry() {
  static std::map<std::string, ComponentFactory> r;
  return r;
}
struct BuiltinClasses {
  BuiltinClasses() {
    RegisterComponentClass("TImage", [](TComponent* o) { return std::make_unique<TImage>(o); });
    RegisterComponentClass("TApplicationEvents",
                           [](TComponent* o) { return std::make_unique<TApplicationEvents>(o); });
  }
};
}  // namespace

void RegisterComponentClass(const std::string& class_name, ComponentFactory factory) {
  Registry()[class_name] = std::move(factory);
}

// The built-in classes are registered on the first call here, and a later registration of a name
// replaces an earlier one. An unknown class gives null, which CreateChild turns into an exception.
std::unique_ptr<TComponent> CreateComponentOfClass(const std::string& class_name, TComponent* owner) {
  static BuiltinClasses builtin;
  auto it = Registry().find(class_name);
  if (it == Registry().end()) return nullptr;
  return it->second(owner);
}

// ---- TImage

TImage::TImage(TComponent* owner) : TComponent(owner) {}

void TImage::SetJpeg(std::span<const std::uint8_t> jpeg, int width, int height, bool lasting) {
  jpeg_ = HeldBytes::Hold(jpeg, lasting);
  jpeg_w_ = width;
  jpeg_h_ = height;
}

// Decodes a pending JPEG on demand. The file is moved into a local first, so it is released when
// the block ends, whether decoding worked or threw.
TBitmap& TImage::Picture() {
  if (!jpeg_.Empty()) {
    const HeldBytes jpeg = std::move(jpeg_);  // let go once decoded
    try {
      DecodeJpeg(jpeg.Data(), jpeg.Size(), picture_);
    } catch (const JpegError&) {
      // The header was sound when the window was built; a picture damaged
      // further on shows nothing rather than stopping the game.
    }
  }
  return picture_;
}

// A pending JPEG answers with the size given to SetJpeg, so asking for the size never forces a
// decode.
PictureFrames TImage::ShownFrames() const {
  if (!jpeg_.Empty()) return {jpeg_w_, jpeg_h_, 1};
  if (picture_.Empty()) return {};
  return {picture_.Width(), picture_.Height(), 1};
}

void TImage::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (auto* f = dynamic_cast<TForm*>(Owner())) {
    f->Invalidate(BoundsRect());
    f->Application().Notify(&TApplicationObserver::PictureShown, *this);
  }
}

// ---- TForm

TForm::TForm(TApplication& app) : TComponent(nullptr), app_(app) { SetClientSize(0, 0); }
TForm::~TForm() = default;

// The canvas holds a raw pointer into fb_, so it must be rebuilt whenever fb_ is reassigned; a
// reference taken from Canvas() earlier is dead afterwards. The OnDraw hook has to be set again
// too, or drawing would no longer reach the damage list.
void TForm::SetClientSize(int w, int h) {
  client_w_ = std::max(w, 0);
  client_h_ = std::max(h, 0);
  fb_.assign(std::size_t(client_w_) * client_h_, ToPixel(Color));
  canvas_ = std::make_unique<TCanvas>(fb_.data(), client_w_, client_h_);
  canvas_->OnDraw = [this](const TRect& r) { app_.NoteDrawn(r); };
}

// Only one covering rectangle is kept: {0, 0, 10, 10} and then {90, 90, 100, 100} make the whole
// of {0, 0, 100, 100} invalid.
void TForm::Invalidate(const TRect& r) { invalid_ = Union(invalid_, Intersect(r, {0, 0, client_w_, client_h_})); }

TComponent* TForm::FindComponent(const std::string& name) const {
  for (auto& c : components_)
    if (c->Name == name) return c.get();
  return nullptr;
}

std::vector<std::string> TForm::PublishedNames() const {
  std::vector<std::string> names;
  for (const auto& [name, field] : fields_) names.push_back(name);
  return names;
}

TComponent* TForm::CreateChild(const std::string& class_name, const std::string& name) {
  auto f = fields_.find(name);
  if (f == fields_.end()) throw std::runtime_error("no published field " + name + " in " + ClassName());
  auto c = CreateComponentOfClass(class_name, this);
  if (!c) throw std::runtime_error("unknown class " + class_name + " for " + name);
  c->Name = name;
  // A successful bind stores the raw pointer in the form's field. It stays good as components_
  // grows, because the vector moves the unique_ptrs and not the components.
  if (!f->second.bind(c.get())) throw std::runtime_error("class " + class_name + " does not fit field " + name);
  components_.push_back(std::move(c));
  return components_.back().get();
}

TNotifyEvent TForm::NotifyMethod(const std::string& name) {
  auto it = notify_methods_.find(name);
  return it == notify_methods_.end() ? TNotifyEvent() : it->second;
}
TMouseEvent TForm::MouseMethod(const std::string& name) {
  auto it = mouse_methods_.find(name);
  return it == mouse_methods_.end() ? TMouseEvent() : it->second;
}
TIdleEvent TForm::IdleMethod(const std::string& name) {
  auto it = idle_methods_.find(name);
  return it == idle_methods_.end() ? TIdleEvent() : it->second;
}

void TForm::PaintInvalid() {
  const TRect r = invalid_;
  // Cleared before painting, so that an Invalidate made by OnPaint or an observer is kept for the
  // next repaint instead of being wiped at the end.
  invalid_ = {};
  if (r.Empty()) return;
  TCanvas& c = Canvas();
  c.SetClip(r);
  // The window system erases the part to the window colour before the paint.
  const TBrush saved = c.Brush;
  c.Brush.Color = Color;
  c.Brush.Style = TBrushStyle::bsSolid;
  c.FillRect(r);
  c.Brush = saved;
  if (OnPaint) OnPaint(this);
  // Creation order is also stacking order: a later picture covers an earlier one. A stored JPEG is
  // decoded here the first time its picture is visible in a repaint.
  for (auto& comp : components_) {
    auto* img = dynamic_cast<TImage*>(comp.get());
    if (img && img->Visible() && !img->Picture().Empty()) c.Draw(img->Left, img->Top, img->Picture());
  }
  c.ClearClip();
  app_.Notify(&TApplicationObserver::Painted);
}

void TForm::MouseDown(TMouseButton b, int x, int y) {
  // Pictures here are disabled, so their presses reach the form; an enabled
  // picture would take the press itself (none of ours is).
  for (auto& comp : components_) {
    auto* img = dynamic_cast<TImage*>(comp.get());
    if (img && img->Visible() && img->Enabled && img->BoundsRect().Contains(x, y)) return;
  }
  if (OnMouseDown) OnMouseDown(this, b, ssNone, x, y);
}

// ---- TApplicationEvents

TApplicationEvents::TApplicationEvents(TComponent* owner) : TComponent(owner) {
  if (auto* f = dynamic_cast<TForm*>(owner)) f->Application().AddIdleHandler(this);
}
TApplicationEvents::~TApplicationEvents() {
  if (auto* f = dynamic_cast<TForm*>(Owner())) f->Application().RemoveIdleHandler(this);
}

// ---- The observers

TApplicationObserver::~TApplicationObserver() {
  if (watched_) watched_->RemoveObserver(*this);
}

TApplicationWatch::TApplicationWatch(TApplication& app, TApplicationCalls calls) : calls_(std::move(calls)) {
  app.AddObserver(*this);
}

void TApplication::AddObserver(TApplicationObserver& o) {
  if (o.watched_ == this) return;
  if (o.watched_) o.watched_->RemoveObserver(o);
  o.watched_ = this;
  observers_.push_back(&o);
}

// During a notification the slot is emptied, not erased. With observers A, B, C, if A removed
// itself by erasing, B would move to index 0 and the loop, going on to index 1, would skip it.
void TApplication::RemoveObserver(TApplicationObserver& o) {
  if (o.watched_ != this) return;
  o.watched_ = nullptr;
  const auto at = std::find(observers_.begin(), observers_.end(), &o);
  if (at == observers_.end()) return;
  if (notifying_ > 0) *at = nullptr;  // a call is going down the list: keep its places
  else observers_.erase(at);
}

// Notifications nest, so the emptied slots are dropped only when the outermost one ends.
void TApplication::NotifyDone() {
  if (--notifying_ == 0) std::erase(observers_, nullptr);
}

TApplication::~TApplication() {
  form_.reset();
  for (TApplicationObserver* o : observers_)
    if (o) o->watched_ = nullptr;
}

// ---- TApplication

void TApplication::LoadAndCreate(std::unique_ptr<TForm> f, const std::uint8_t* store, std::size_t size,
                                 const std::uint8_t* pictures, std::size_t pictures_size) {
  // The form is stored before the description is read. The pictures store comes second because it
  // names components that the first store creates.
  form_ = std::move(f);
  if (store) ReadFormStore(*form_, store, size, StoresBuiltIn);
  if (pictures) ReadFormPictures(*form_, pictures, pictures_size, StoresBuiltIn);
  Notify(&TApplicationObserver::FormCreating, *form_);
  if (form_->OnCreate) form_->OnCreate(form_.get());
}

void TApplication::AddIdleHandler(TApplicationEvents* e) { idle_handlers_.push_back(e); }
void TApplication::RemoveIdleHandler(TApplicationEvents* e) {
  idle_handlers_.erase(std::remove(idle_handlers_.begin(), idle_handlers_.end(), e), idle_handlers_.end());
}

// All handlers share one flag that starts true, so the last one to write it decides. With no
// handlers the result is true, and Step goes to sleep.
bool TApplication::Idle() {
  bool done = true;
  ++idle_calls_;
  backend_.IdleCall(idle_calls_, true);
  for (auto* h : idle_handlers_)
    if (h->OnIdle) h->OnIdle(h, done);
  backend_.IdleCall(idle_calls_, false);
  Notify(&TApplicationObserver::IdleReturned);
  return done;
}

// Presses outside the client area are dropped without InputHandled. The far edge is outside: at
// width 100, x = 99 counts and x = 100 does not.
void TApplication::PressAt(TMouseButton b, int x, int y) {
  if (form_ && x >= 0 && y >= 0 && x < form_->ClientWidth() && y < form_->ClientHeight()) {
    form_->MouseDown(b, x, y);
    Notify(&TApplicationObserver::InputHandled, InputEvent{InputEvent::Kind::MouseDown, x, y, b, {}});
  }
}

void TApplication::Dispatch(const InputEvent& e) {
  Notify(&TApplicationObserver::WatchInput, e);
  Notify(&TApplicationObserver::TakeInput, e);
  switch (e.kind) {
    case InputEvent::Kind::MouseDown:
      PressAt(e.button, e.x, e.y);
      break;
    case InputEvent::Kind::Key:
    case InputEvent::Kind::PointerMoved:
      break;
    case InputEvent::Kind::Expose:
      // The system shows that part again from what it is given, so it is
      // presented whole even where the repaint changes no pixel.
      if (form_) {
        form_->Invalidate(e.area);
        NoteDrawn(Intersect(e.area, {0, 0, form_->ClientWidth(), form_->ClientHeight()}));
      }
      break;
    case InputEvent::Kind::Close:
      // Only sets the flag: the remaining events and the repaint still run, and Step ends the loop
      // when it next checks.
      terminated_ = true;
      break;
  }
}

void TApplication::ProcessMessages() {
  InputEvent e;
  while (backend_.PollEvent(e)) Dispatch(e);
  // The repaint comes once no other event waits.
  if (form_ && form_->HasInvalid()) form_->PaintInvalid();
  Flush();
}

void TApplication::Flush() {
  if (damage_.Empty() || !form_) return;
  backend_.Present(form_->Framebuffer().data(), form_->ClientWidth(), form_->ClientHeight(), damage_.Rects());
  damage_.Clear();
  // The first picture is on the screen: what was left for later is read now.
  if (shown_ && !read_ahead_) {
    // Set before the loop, so a Flush reached from within a ReadAhead does not start it again.
    read_ahead_ = true;
    for (const auto& c : form_->Components()) c->ReadAhead();
  }
}

bool TApplication::Show() {
  if (!form_) return false;
  if (shown_) return true;
  WindowSpec spec{form_->Caption, form_->Left, form_->Top, form_->ClientWidth(), form_->ClientHeight(),
                  form_->Color, form_->Icon};
  backend_.SetTitle(Title);
  if (!backend_.OpenWindow(spec)) return false;
  shown_ = true;
  // A new window shows nothing yet: all of it is presented, painted or not.
  form_->Invalidate();
  NoteDrawn({0, 0, form_->ClientWidth(), form_->ClientHeight()});
  return true;
}

bool TApplication::Step() {
  ProcessMessages();
  if (terminated_) return false;
  const bool done = Idle();
  // Checked again because an idle handler may run ProcessMessages itself and meet the Close event
  // there.
  if (terminated_) return false;
  Flush();
  // Sleep until the next event; a backend that knows none can come ends the loop.
  if (done && !backend_.WaitEvent(std::nullopt)) return false;
  return true;
}

bool TApplication::Run() {
  if (!form_) return true;
  if (!Show()) return false;
  while (Step()) {
  }
  // Step can return false before its own Flush, so anything drawn in the last turn is presented
  // here.
  Flush();
  return true;
}

}  // namespace plat
