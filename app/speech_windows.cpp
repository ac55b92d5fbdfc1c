// Speech on Windows: the running screen reader (Narrator, NVDA, JAWS) reads
// UI Automation notifications raised from the game's window; with no screen
// reader running, or where the system has no notifications (before Windows 10
// 1709), SAPI's voice says the lines. Everything is looked up at run time, so
// the program starts on Windows 7 and under Wine whatever they offer. The
// speech thread (speech_thread.h) makes every call: the game only queues lines.
#include <windows.h>
#include <ole2.h>
#include <sapi.h>

#include <future>
#include <memory>
#include <string>

#include "app/speech.h"
#include "app/speech_thread.h"

namespace tamoril {
namespace {

// The voice's class and interface (sapi.h's, written here so that no import
// library is needed for them).
const CLSID kSpVoice = {0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
const IID kISpVoice = {0x6c44df74, 0x72b9, 0x4992, {0xa1, 0xec, 0xef, 0x99, 0x6e, 0x04, 0x22, 0xd4}};

// UI Automation's calls from uiautomationcore.dll, by their ABI: a provider is
// a COM pointer. Values of NotificationKind and NotificationProcessing.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
constexpr int kNotificationKindOther = 4;
constexpr int kProcessingAll = 2;         // after what is being said
constexpr int kProcessingMostRecent = 3;  // instead of what is being said

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

// The line as SAPI's XML, in the edition's language (its Windows language id).
std::wstring VoiceXml(const std::string& line, bool japanese) {
  std::wstring xml = japanese ? L"<lang langid=\"411\">" : L"<lang langid=\"409\">";
  for (wchar_t c : Wide(line)) {
    switch (c) {
      case L'<': xml += L"&lt;"; break;
      case L'>': xml += L"&gt;"; break;
      case L'&': xml += L"&amp;"; break;
      default: xml += c;
    }
  }
  return xml + L"</lang>";
}

// The outputs this system offers, made on the speech thread (COM's
// multithreaded apartment, for the life of the thread).
class Outputs final : public speech::Voice {
 public:
  explicit Outputs(bool japanese) : japanese_(japanese), com_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {
    if (HMODULE uia = LoadLibraryW(L"uiautomationcore.dll")) {
      host_ = reinterpret_cast<HostProviderFromHwnd>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
      raise_ = reinterpret_cast<RaiseNotification>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
    }
    void* voice = nullptr;
    if (SUCCEEDED(CoCreateInstance(kSpVoice, nullptr, CLSCTX_ALL, kISpVoice, &voice))) voice_ = static_cast<ISpVoice*>(voice);
  }
  ~Outputs() override {
    if (voice_) voice_->Release();
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  void Say(const speech::Line& line) override {
    const bool said = Said(line);
    if (!said && !reported_) speech::SayUnavailable("neither UI Automation nor SAPI's voice takes the lines");
    reported_ = reported_ || !said;
  }

 private:
  // Says the line the way ChooseWindowsOutput picks now; false when nothing could.
  bool Said(const speech::Line& line) {
    const HWND window = static_cast<HWND>(line.window);
    BOOL reader = FALSE;
    if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) reader = FALSE;
    switch (ChooseWindowsOutput(reader != FALSE, host_ && raise_ && window, voice_ != nullptr)) {
      case WindowsOutput::kNotifications: {
        IUnknown* provider = nullptr;
        if (FAILED(host_(window, &provider)) || !provider) break;
        const std::wstring w = Wide(line.text);
        BSTR text = SysAllocStringLen(w.data(), UINT(w.size()));
        BSTR activity = SysAllocString(L"tamoril-narration");
        const HRESULT hr = raise_(provider, kNotificationKindOther, line.cuts_in ? kProcessingMostRecent : kProcessingAll,
                                  text, activity);
        SysFreeString(text);
        SysFreeString(activity);
        provider->Release();
        if (SUCCEEDED(hr)) return true;
        break;
      }
      case WindowsOutput::kVoice:
        break;
      case WindowsOutput::kNone:
        return false;
    }
    if (!voice_) return false;
    const std::wstring xml = VoiceXml(line.text, japanese_);
    DWORD flags = SPF_ASYNC | SPF_IS_XML;
    if (line.cuts_in) flags |= SPF_PURGEBEFORESPEAK;
    return SUCCEEDED(voice_->Speak(xml.c_str(), flags, nullptr));
  }

  bool japanese_;
  HRESULT com_;
  bool reported_ = false;
  HostProviderFromHwnd host_ = nullptr;
  RaiseNotification raise_ = nullptr;
  ISpVoice* voice_ = nullptr;
};

}  // namespace

std::unique_ptr<Speech> OpenSpeech(plat::Language language, std::function<void*()> window) {
  const bool japanese = language == plat::Language::Japanese;
  return std::make_unique<speech::Thread>([japanese] { return std::make_unique<Outputs>(japanese); },
                                          std::move(window));
}

std::future<bool> ScreenReaderRunning() {
  std::promise<bool> answer;
  BOOL reader = FALSE;
  if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) reader = FALSE;
  answer.set_value(reader != FALSE);
  return answer.get_future();
}

}  // namespace tamoril
