/*
 * Keeps key bindings as window properties and serves them by replacing the window procedure of
 * every window in the root's tree with KeyFilterProc. BindKey writes five properties and installs
 * the filter; on a key message the filter looks up the binding on the window or its root and, when
 * the modifiers match, posts WM_NULL carrying the callback, so the callback runs later through
 * that window's procedure. Messages with no match go to the procedure saved under
 * kPreviousProcedure, or to DefWindowProcA when none was saved.
 */
#include "cards/KeyBinding.h"

#include <string>

namespace {

// Holds the replaced procedure; its presence also marks a window whose procedure has already been
// replaced.
constexpr const char* kPreviousProcedure = "Tessel_HotKeyProc";

// For example key 13 with "_Proc" gives "HotKey13_Proc".
std::string PropertyName(int key, const char* suffix) {
  return "HotKey" + std::to_string(key) + suffix;
}

HANDLE AsHandle(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}
intptr_t AsValue(HANDLE handle) {
  return reinterpret_cast<intptr_t>(handle);
}

struct Binding {
  int modifiers = 0;
  intptr_t callback = 0;
  int trigger = 0;
  int passCharacter = 0;
};

// A missing property reads as 0, so an unbound key gives callback 0; the "_VirtKey" property
// BindKey writes is not read here.
Binding ReadBinding(HWND window, int key) {
  return Binding{static_cast<int>(AsValue(GetPropA(window, PropertyName(key, "_Mod").c_str()))),
                 AsValue(GetPropA(window, PropertyName(key, "_Proc").c_str())),
                 static_cast<int>(AsValue(GetPropA(window, PropertyName(key, "_Type").c_str()))),
                 static_cast<int>(AsValue(GetPropA(window, PropertyName(key, "_Char").c_str())))};
}

// The window's own binding, else its root window's; callback 0 means there is none.
Binding LookupBinding(HWND window, int key) {
  Binding binding = ReadBinding(window, key);
  HWND root = GetAncestor(window, GA_ROOT);
  // The root's binding is read only when the window itself has no callback for the key.
  if (binding.callback == 0 && root != nullptr && root != window) binding = ReadBinding(root, key);
  return binding;
}

// Only the first modifier present, in the order Ctrl, Shift, Alt, is checked.
bool ModifiersHeld(int modifiers) {
  if (modifiers == 0) return true;
  // Bits: 2 is Ctrl, 4 is Shift, 1 is Alt; for example modifiers 6 checks only Ctrl.
  if (modifiers & 2) return GetAsyncKeyState(VK_CONTROL) != 0;
  if (modifiers & 4) return GetAsyncKeyState(VK_SHIFT) != 0;
  if (modifiers & 1) return GetAsyncKeyState(VK_MENU) != 0;
  // A value with none of bits 1, 2 and 4 set, such as 8, never matches.
  return false;
}

bool Matches(const Binding& binding) {
  return binding.callback != 0 && ModifiersHeld(binding.modifiers);
}

void InstallFilter(HWND window) {
  // Skipping windows already filtered keeps the saved procedure from becoming KeyFilterProc
  // itself, which would make PassOn call itself without end.
  if (GetPropA(window, kPreviousProcedure) == nullptr) {
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyFilterProc));
    SetPropA(window, kPreviousProcedure, AsHandle(previous));
  }
  // Recurses through all children; windows created after the last BindKey are not filtered until
  // BindKey runs again.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    InstallFilter(child);
  }
}

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProcedure));
  if (previous != nullptr) return CallWindowProcA(previous, window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// A key stroke's binding fires through a posted message 0, after the key message is handled.
LRESULT OnKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int firingTrigger) {
  Binding binding = LookupBinding(window, static_cast<int>(wParam));
  // A matched key is swallowed on both key down and key up, though it fires only on the message
  // whose trigger matches.
  if (!Matches(binding)) return PassOn(window, message, wParam, lParam);
  if (binding.trigger == firingTrigger)
    PostMessageA(window, WM_NULL, 1, static_cast<LPARAM>(binding.callback));
  return 0;
}

// The character of a bound key stroke is swallowed when the binding says so; every other
// character passes. Control characters (Enter is 13) carry their key code as their value.
LRESULT OnCharacter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int character = static_cast<int>(wParam);
  int key = character;
  // Lowercase letters map to the uppercase code used as the key, e.g. 'a' (97) looks up key 65.
  if (character >= 'a' && character <= 'z') key = character - 32;
  // Only characters 1 to 127 are looked up; the modifiers are not checked for characters.
  if (character >= 1 && character <= 127) {
    Binding binding = LookupBinding(window, key);
    if (binding.callback != 0 && binding.passCharacter == 0) return 0;
  }
  return PassOn(window, message, wParam, lParam);
}

}  // namespace

bool BindKey(HWND window, int modifiers, int key, KeyCallback callback, int trigger, int passCharacter) {
  if (key == 0) return false;
  // Trigger 0 is stored as 1, key down.
  if (trigger == 0) trigger = 1;
  SetPropA(window, PropertyName(key, "_Mod").c_str(), AsHandle(modifiers));
  SetPropA(window, PropertyName(key, "_VirtKey").c_str(), AsHandle(key));
  SetPropA(window, PropertyName(key, "_Proc").c_str(), AsHandle(reinterpret_cast<intptr_t>(callback)));
  SetPropA(window, PropertyName(key, "_Type").c_str(), AsHandle(trigger));
  // Stored as 0 or 1 whatever nonzero value is passed.
  SetPropA(window, PropertyName(key, "_Char").c_str(), AsHandle(passCharacter != 0 ? 1 : 0));
  // The filter goes on the root's whole tree, so key messages reach it in whichever child has
  // focus.
  if (HWND root = GetAncestor(window, GA_ROOT)) InstallFilter(root);
  return true;
}

void UnbindKey(HWND window, int key) {
  // The filter procedure stays installed; only the properties go, so the key then passes through.
  for (const char* suffix : {"_Mod", "_VirtKey", "_Proc", "_Type", "_Char"}) {
    RemovePropA(window, PropertyName(key, suffix).c_str());
  }
}

LRESULT KeyFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      return OnKey(window, message, wParam, lParam, 1);
    case WM_KEYUP:
      return OnKey(window, message, wParam, lParam, 2);
    case WM_NULL:
      // Only a WM_NULL marked with wParam 1 calls a callback, with 0 and 0 as its arguments; any
      // WM_NULL returns 0 without being passed on.
      if (wParam == 1) reinterpret_cast<KeyCallback>(lParam)(window, 0, 0);
      return 0;
    case WM_CHAR:
      return OnCharacter(window, message, wParam, lParam);
    default:
      return PassOn(window, message, wParam, lParam);
  }
}
