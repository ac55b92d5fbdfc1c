// Speech on Windows: the running screen reader (Narrator, NVDA, JAWS) reads
// UI Automation notifications raised from the game's window; with no screen
// reader running, or where the system has no notifications (before Windows 10
// 1709), SAPI's voice says the lines. Everything is looked up at run time, so
// the program starts on Windows 7 and under Wine whatever they offer. One
// thread of this file's own makes every call: the game only queues lines.
#include <windows.h>
#include <ole2.h>
#include <sapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "app/speech.h"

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

void SayUnavailable(const std::string& why) {
  std::fputs(("tamoril: speech is unavailable: " + why + "; the game plays on\n").c_str(), stderr);
  std::fflush(stderr);
}

constexpr std::size_t kMaxWaiting = 32;

struct Line {
  std::string text;
  bool cuts_in = false;
  HWND window = nullptr;
};

struct Shared {
  std::mutex m;
  std::condition_variable wake, done;
  std::deque<Line> waiting;
  bool stop = false;
  bool finished = false;
};

// The outputs this system offers, made on the speech thread.
class Outputs {
 public:
  explicit Outputs(bool japanese) : japanese_(japanese) {
    if (HMODULE uia = LoadLibraryW(L"uiautomationcore.dll")) {
      host_ = reinterpret_cast<HostProviderFromHwnd>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
      raise_ = reinterpret_cast<RaiseNotification>(reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
    }
    void* voice = nullptr;
    if (SUCCEEDED(CoCreateInstance(kSpVoice, nullptr, CLSCTX_ALL, kISpVoice, &voice))) voice_ = static_cast<ISpVoice*>(voice);
  }
  ~Outputs() {
    if (voice_) voice_->Release();
  }

  // Says the line the way ChooseWindowsOutput picks now; false when nothing could.
  bool Say(const Line& line) {
    BOOL reader = FALSE;
    if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) reader = FALSE;
    switch (ChooseWindowsOutput(reader != FALSE, host_ && raise_ && line.window, voice_ != nullptr)) {
      case WindowsOutput::kNotifications: {
        IUnknown* provider = nullptr;
        if (FAILED(host_(line.window, &provider)) || !provider) break;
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

 private:
  bool japanese_;
  HostProviderFromHwnd host_ = nullptr;
  RaiseNotification raise_ = nullptr;
  ISpVoice* voice_ = nullptr;
};

class WindowsSpeech final : public Speech {
 public:
  WindowsSpeech(plat::Language language, std::function<void*()> window)
      : japanese_(language == plat::Language::Japanese), window_(std::move(window)), shared_(std::make_shared<Shared>()) {}

  ~WindowsSpeech() override {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(shared_->m);
      shared_->stop = true;
    }
    shared_->wake.notify_all();
    std::unique_lock<std::mutex> lock(shared_->m);
    if (shared_->done.wait_for(lock, std::chrono::milliseconds(200), [&] { return shared_->finished; })) {
      lock.unlock();
      worker_.join();
    } else {
      lock.unlock();
      worker_.detach();
    }
  }

  void Say(const std::string& line, bool cuts_in) override {
    if (!worker_.joinable()) worker_ = std::thread(Run, shared_, japanese_);
    HWND window = window_ ? static_cast<HWND>(window_()) : nullptr;  // asked here, on the window's thread
    {
      std::lock_guard<std::mutex> lock(shared_->m);
      if (cuts_in) shared_->waiting.clear();
      if (shared_->waiting.size() >= kMaxWaiting) shared_->waiting.pop_front();
      shared_->waiting.push_back({line, cuts_in, window});
    }
    shared_->wake.notify_one();
  }

 private:
  static void Run(std::shared_ptr<Shared> shared, bool japanese) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
      Outputs outputs(japanese);
      bool reported = false;
      std::unique_lock<std::mutex> lock(shared->m);
      for (;;) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.empty(); });
        if (shared->waiting.empty()) break;
        Line line = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        lock.unlock();
        const bool said = outputs.Say(line);
        if (!said && !reported) SayUnavailable("neither UI Automation nor SAPI's voice takes the lines");
        reported = reported || !said;
        lock.lock();
      }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    std::lock_guard<std::mutex> lock(shared->m);
    shared->finished = true;
    shared->done.notify_all();
  }

  bool japanese_;
  std::function<void*()> window_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Speech> OpenSpeech(plat::Language language, std::function<void*()> window) {
  return std::make_unique<WindowsSpeech>(language, std::move(window));
}

std::future<bool> ScreenReaderRunning() {
  std::promise<bool> answer;
  BOOL reader = FALSE;
  if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) reader = FALSE;
  answer.set_value(reader != FALSE);
  return answer.get_future();
}

}  // namespace tamoril
