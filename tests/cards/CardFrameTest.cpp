/*
 * Checks how a download fraction maps to a progress image number, and that SetCardFrame draws
 * through ToolkitDouble. Each frame must be drawn inside the UI-thread call, on whatever element
 * the card's list reports at that moment. A card reported at element 0 gets no frame.
 */
#include "cards/CardFrame.h"

#include <gtest/gtest.h>

#include "base/RunDirectory.h"
#include "cards/ToolkitDouble.h"

namespace {

constexpr HELE kCard = 4242;
const CardLocation kCardPlace(77, 0, 3);

TEST(ProgressImageNumberTest, MapsTheWholePercentToImages20To60) {
  EXPECT_EQ(ProgressImageNumber(0.0f), 20);
  EXPECT_EQ(ProgressImageNumber(0.024f), 20);
  EXPECT_EQ(ProgressImageNumber(0.025f), 20);  // 2 % over 2.5 is still 0
  EXPECT_EQ(ProgressImageNumber(0.03f), 21);
  EXPECT_EQ(ProgressImageNumber(0.452f), 38);
  EXPECT_EQ(ProgressImageNumber(0.999f), 59);
  EXPECT_EQ(ProgressImageNumber(1.0f), 60);
  EXPECT_EQ(ProgressImageNumber(7.0f), 60);
  EXPECT_EQ(ProgressImageNumber(-1.0f), 20);
}

TEST(CardFrameTest, FrameIsDrawnOnTheUiThreadOnTheElementTheCardHasNow) {
  // A run directory with non-ASCII characters checks that image paths keep those characters
  // intact.
  SetRunDirForTesting("D:\\运行");
  ToolkitDouble::instance().reset();
  ToolkitDouble::instance().setCardElement(kCard);
  SetCardFrame(kCardPlace, 7);
  // With element 0 the card counts as out of view, so frame 8 must leave no record.
  ToolkitDouble::instance().setCardElement(0);  // scrolled out of view
  SetCardFrame(kCardPlace, 8);
  constexpr HELE kRebuilt = 4343;  // and back: the list built the card anew
  ToolkitDouble::instance().setCardElement(kRebuilt);
  SetCardFrame(kCardPlace, 9);
  auto frames = ToolkitDouble::instance().frames();
  // Only frames 7 and 9 were drawn, the second on the rebuilt element rather than the first one.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].element, kCard);
  EXPECT_EQ(frames[0].imagePath, u"D:\\运行\\资源文件\\download\\Download_7.png");
  EXPECT_TRUE(frames[0].insideUiCall);
  EXPECT_TRUE(frames[0].complete);
  EXPECT_EQ(frames[1].element, kRebuilt);
  EXPECT_EQ(frames[1].imagePath, u"D:\\运行\\资源文件\\download\\Download_9.png");
  // CardFrameImagePath yields the same path as a narrow string.
  EXPECT_EQ(CardFrameImagePath(95), "D:\\运行\\资源文件\\download\\Download_95.png");
}

}  // namespace
