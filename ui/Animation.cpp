/*
 * Animation timing helpers: the toolkit's exponential easing of step over steps, and a wait that
 * keeps pumping messages.
 */
#include "ui/Animation.h"

#include "base/Waits.h"
#include "platform/xcgui/xcgui.h"

float EasedFraction(int step, int steps) {
  return XEase_Expo(static_cast<float>(step) / static_cast<float>(steps), 1);
}

void PumpingPause(int milliseconds) {
  if (milliseconds <= 0) return;
  const DWORD start = GetTickCount();
  for (;;) {
    ProcessPendingMessages();
    ProcessPendingMessages();
    // The comparison is strictly greater, so the pause lasts at least the asked time.
    if (GetTickCount() > start + static_cast<DWORD>(milliseconds)) return;
    ProcessPendingMessages();
    ProcessPendingMessages();
  }
}
