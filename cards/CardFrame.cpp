#include "cards/CardFrame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "acquisition/TaskInfoRecord.h"
#include "base/RunDirectory.h"
#include "ui/UiTextConversion.h"

namespace {

struct Frame {
  const CardLocation& card;
  int image;
  bool redraw;
};

intptr_t ShowFrame(intptr_t data) {
  const Frame& frame = *reinterpret_cast<const Frame*>(data);
  // Looked up here, on the UI thread, so the frame lands on the element the card has now.
  HELE element = frame.card.element(10);
  if (element == 0) return 0;
  XEle_ClearBkInfo(element);
  UiText path = ToUiText(CardFrameImagePath(frame.image));
  HIMAGE image = XImage_LoadFile(path.c_str(), TRUE);
  XEle_AddBkImage(element, image);
  if (frame.redraw) XEle_RedrawEle(element, FALSE);
  return 0;
}

}  // namespace

AnsiText CardFrameImagePath(int n) {
  return RunDir() + "\\资源文件\\download\\Download_" + std::to_string(n) + ".png";
}

void SetCardFrame(const CardLocation& card, int n, bool redraw) {
  Frame frame{card, n, redraw};
  XC_CallUiThread(&ShowFrame, reinterpret_cast<intptr_t>(&frame));
}

int ProgressImageNumber(float fraction) {
  TaskInfoRecord info;
  info.build();
  info.setFPercent(fraction);
  // The whole-number part of the percentage as the text shows it.
  int percent = std::atoi(info.percentText().c_str());
  // An out-of-range report never picks an image outside the progress range.
  return std::clamp(20 + static_cast<int>(percent / 2.5), 20, 60);
}
