// The form reader: builds a form and its components from a stored description,
// and the stored properties of the framework's own classes (the form, the
// picture control, the application events).
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/icon.h"
#include "platform/jpeg.h"
#include "platform/little_endian.h"
#include "platform/shift_jis.h"
#include "platform/store.h"
#include "platform/vcl.h"

namespace plat {

namespace {

constexpr auto ReadU32 = LoadLe32;

// Stored strings are in the Shift-JIS code page; the framework works in UTF-8.
std::string FromShiftJis(const std::string& s) {
  std::optional<std::string> text = ConvertShiftJis(s, ShiftJis::kToUtf8);
  if (!text) throw StoreError("text is not valid Shift-JIS");
  return *text;
}

// A client width or height; a damaged value is refused before a framebuffer
// of that size is allocated.
int ClientExtent(const StoreValue& v) {
  const std::int32_t n = v.AsInt();
  if (n < 0 || n > 16384) throw StoreError("client size " + std::to_string(n) + " out of range");
  return n;
}

// A picture's place or size. Anything the canvas could not add up without
// leaving 32 bits is damage; the window is at most 16384 pixels wide anyway.
int PictureExtent(const StoreValue& v, bool size) {
  const std::int32_t n = v.AsInt();
  if (n < (size ? 0 : -kMaxPicturePlace) || n > kMaxPicturePlace)
    throw StoreError(std::string(size ? "size " : "place ") + std::to_string(n) + " out of range");
  return n;
}

TForm* OwnerForm(const TComponent* c) { return dynamic_cast<TForm*>(c->Owner()); }

}  // namespace

// ---- TForm

bool TForm::ReadProperty(const std::string& name, const StoreValue& value) {
  if (name == "Caption") Caption = FromShiftJis(value.AsString());
  else if (name == "Left") Left = value.AsInt();
  else if (name == "Top") Top = value.AsInt();
  else if (name == "ClientWidth") SetClientSize(ClientExtent(value), ClientHeight());
  else if (name == "ClientHeight") SetClientSize(ClientWidth(), ClientExtent(value));
  else if (name == "Color") {
    Color = TColor(value.AsInt());
    SetClientSize(ClientWidth(), ClientHeight());  // the framebuffer starts in the window colour
  } else if (name == "BorderStyle") BorderStyle = value.AsIdent();
  else if (name == "BorderIcons") BorderIcons = value.AsSet();
  else if (name == "Font.Charset") FontCharset = value.AsIdent();
  else if (name == "Font.Height") FontHeight = value.AsInt();
  else if (name == "Font.Name") FontName = FromShiftJis(value.AsString());
  else if (name == "Font.Style") FontStyle = value.AsSet();
  else if (name == "Icon.Data") {
    const std::span<const std::uint8_t> ico = value.AsBlock();
    // A damaged icon is a damaged store: checked here, before the window asks
    // for a picture of the size it claims.
    if (!ico.empty()) {
      try {
        (void)ReadIconImage(ico.data(), ico.size());
      } catch (const std::runtime_error& e) {
        throw StoreError(e.what());
      }
    }
    Icon.assign(ico.begin(), ico.end());
  }
  else if (name == "Scaled") Scaled = value.AsBool();
  else if (name == "OldCreateOrder") OldCreateOrder = value.AsBool();
  else if (name == "PixelsPerInch") PixelsPerInch = value.AsInt();
  else if (name == "OnCreate" || name == "OnPaint") {
    TNotifyEvent h = NotifyMethod(value.AsIdent());
    if (!h) throw StoreError("no event handler " + value.AsIdent() + " in " + ClassName());
    (name == "OnCreate" ? OnCreate : OnPaint) = std::move(h);
  } else if (name == "OnMouseDown") {
    TMouseEvent h = MouseMethod(value.AsIdent());
    if (!h) throw StoreError("no event handler " + value.AsIdent() + " in " + ClassName());
    OnMouseDown = std::move(h);
  } else {
    return false;
  }
  return true;
}

// ---- TImage

bool TImage::ReadProperty(const std::string& name, const StoreValue& value) {
  if (name == "Left") Left = PictureExtent(value, false);
  else if (name == "Top") Top = PictureExtent(value, false);
  else if (name == "Width") Width = PictureExtent(value, true);
  else if (name == "Height") Height = PictureExtent(value, true);
  else if (name == "Enabled") Enabled = value.AsBool();
  // The stored visibility is taken as it is: nothing is shown or repainted while loading.
  else if (name == "Visible") visible_ = value.AsBool();
  else if (name == "ShowHint") ShowHint = value.AsBool();
  else if (name == "ParentShowHint") ParentShowHint = value.AsBool();
  else if (name == "Picture.Data") {
    // The picture's class name as a short string, a 32-bit length m, then the file.
    const std::span<const std::uint8_t> b = value.AsBlock();
    if (b.empty() || b.size() < 1u + b[0] + 4u) throw StoreError("block too short for its class name and length");
    const std::string cls(reinterpret_cast<const char*>(b.data() + 1), b[0]);
    if (cls != "TJPEGImage") throw StoreError("unknown picture class " + cls);
    const std::size_t at = 1u + b[0] + 4u;
    const std::uint32_t m = ReadU32(b.data() + at - 4);
    if (m != b.size() - at) throw StoreError("picture length field does not match its block");
    JpegSize size;
    try {
      size = CheckJpegHeader(b.data() + at, m);
    } catch (const JpegError& e) {
      throw StoreError(e.what());
    }
    SetJpeg(b.subspan(at), size.width, size.height, value.Lasting());
  } else {
    return false;
  }
  return true;
}

// ---- TApplicationEvents

bool TApplicationEvents::ReadProperty(const std::string& name, const StoreValue& value) {
  if (name == "OnIdle") {
    TForm* f = OwnerForm(this);
    TIdleEvent h = f ? f->IdleMethod(value.AsIdent()) : TIdleEvent();
    if (!h) throw StoreError("no event handler " + value.AsIdent() + (f ? std::string(" in ") + f->ClassName() : ""));
    OnIdle = std::move(h);
    return true;
  }
  return TComponent::ReadProperty(name, value);
}

// ---- The reader

namespace {

// `child`: the record's place among the window's children (-1: the window).
void ApplyProperties(TComponent& c, const StoreObject& o, const std::string& path, int child) {
  int index = 0;
  for (const auto& [prop, value] : o.properties) {
    bool known = false;
    try {
      known = c.ReadProperty(prop, value);
    } catch (const std::exception& e) {
      throw FormStoreError(path + ": property " + prop + ": " + e.what(), child, index);
    }
    if (!known) throw FormStoreError(path + ": property " + prop + " is unknown to class " + c.ClassName(), child, index);
    ++index;
  }
}

}  // namespace

void ReadFormStore(TForm& form, const std::uint8_t* data, std::size_t size, bool built_in) {
  // The whole store is parsed and checked before anything is built from it.
  const StoreObject root = ParseStoreInPlace(data, size, built_in);
  if (root.class_name != form.ClassName())
    throw FormStoreError(root.name + ": the store describes a " + root.class_name + ", not a " + form.ClassName(), -1,
                         -1);
  form.Name = root.name;
  ApplyProperties(form, root, root.name, -1);
  int index = 0;
  for (const StoreObject& child : root.children) {
    const std::string path = root.name + "." + child.name;
    if (!child.children.empty())
      throw FormStoreError(path + ": a " + child.class_name + " cannot own components", index, -1);
    TComponent* c = nullptr;
    try {
      c = form.CreateChild(child.class_name, child.name);
    } catch (const std::exception& e) {
      throw FormStoreError(path + ": " + e.what(), index, -1);
    }
    ApplyProperties(*c, child, path, index);
    ++index;
  }
  // The game reaches its components through the published fields without
  // looking: every one of them must have been made.
  for (const std::string& name : form.PublishedNames())
    if (!form.FindComponent(name))
      throw FormStoreError(root.name + "." + name + ": missing; the " + form.ClassName() + " needs this component",
                           -1, -1);
}

namespace {

std::string FramesText(const PictureFrames& e) {
  return std::to_string(e.frames) + (e.frames == 1 ? " frame" : " frames") + " of " + std::to_string(e.width) +
         " x " + std::to_string(e.height);
}

}  // namespace

void ReadFormPictures(TForm& form, const std::uint8_t* data, std::size_t size, bool built_in) {
  const StoreObject root = ParseStoreInPlace(data, size, built_in);
  if (root.class_name != form.ClassName())
    throw FormStoreError(root.name + ": the pictures are for a " + root.class_name + ", not a " + form.ClassName(), -1,
                         -1);
  if (!root.properties.empty())
    throw FormStoreError(root.name + ": property " + root.properties.front().first +
                             ": the pictures' store changes components only, not the window",
                         -1, 0);
  int index = 0;
  for (const StoreObject& child : root.children) {
    const std::string path = root.name + "." + child.name;
    TComponent* c = form.FindComponent(child.name);
    if (!c) throw FormStoreError(path + ": no such component to take the picture", index, -1);
    if (child.class_name != c->ClassName())
      throw FormStoreError(path + ": the picture is for a " + child.class_name + ", the component is a " +
                               c->ClassName(),
                           index, -1);
    if (!child.children.empty())
      throw FormStoreError(path + ": a " + child.class_name + " cannot own components", index, -1);
    const PictureFrames before = c->ShownFrames();
    ApplyProperties(*c, child, path, index);
    const PictureFrames after = c->ShownFrames();
    if (after != before)
      throw FormStoreError(path + ": the replacement shows " + FramesText(after) + " instead of " + FramesText(before),
                           index, -1);
    ++index;
  }
}

}  // namespace plat
