// Shows one of the numbered indicator images on a card's activation element, and a download's
// progress on the card as those images.
#pragma once

#include "base/SharedTypes.h"
#include "ui/CardLocation.h"

// RunDir + "\资源文件\download\Download_" + n + ".png".
AnsiText CardFrameImagePath(int n);
// On the card's activation element (template element 10) as the list holds it at this moment:
// clears its background, loads image n stretched, adds it and (unless told not to) redraws it.
// A card out of view has no element and gets nothing. The toolkit calls run on the UI thread
// (handed over with XC_CallUiThread), so any thread may call this; it returns once the frame is set.
void SetCardFrame(const CardLocation& card, int n, bool redraw = true);

// The progress image for a reported fraction: 20 + ⌊⌊percent⌋ ÷ 2.5⌋, 20 at 0 % to 60 at 100 %.
int ProgressImageNumber(float fraction);
