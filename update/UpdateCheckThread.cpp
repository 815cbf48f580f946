/*
 * Runs the update check once on a detached thread so that the fetch and file reads never block the
 * window. A found difference is shown through XC_CallUiThread, as a task-modal box over the main
 * window, while starting the updater and ending the process go straight to the system effects on
 * the worker thread.
 */
#include "update/UpdateCheckThread.h"

#include <thread>

#include "platform/win32/Win32.h"
#include "update/UpdateCheck.h"

namespace {

// The pointers refer to showMessage's arguments and are valid only until showMessage returns.
struct Message {
  HWINDOW window;
  const AnsiText* text;
  const AnsiText* title;
};

intptr_t ShowOverMainWindow(intptr_t data) {
  const auto* message = reinterpret_cast<const Message*>(data);
  HWND owner = message->window != 0 ? XWnd_GetHWND(message->window) : nullptr;
  MessageBoxA(owner, message->text->c_str(), message->title->c_str(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  return 0;
}

// Message boxes belong to the UI thread; starting the updater and ending the process do not.
class UiThreadEffects : public UpdateEffects {
 public:
  explicit UiThreadEffects(HWINDOW owner) : owner_(owner) {}
  void showMessage(const AnsiText& text, const AnsiText& title) override {
    Message message{owner_, &text, &title};
    XC_CallUiThread(ShowOverMainWindow, reinterpret_cast<intptr_t>(&message));
  }
  void startUpdater(const AnsiText& location) override { SystemUpdateEffects().startUpdater(location); }
  void endProcess() override { SystemUpdateEffects().endProcess(); }

 private:
  HWINDOW owner_;
};

}  // namespace

void StartUpdateCheck(HWINDOW owner) {
  // `owner` is captured by value, and the detached thread is never joined.
  std::thread([owner] {
    UiThreadEffects effects(owner);
    CheckForUpdates(SystemManifestUrl(), effects);
  }).detach();
}
