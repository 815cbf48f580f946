/*
 * Holds a download's ranges as Segment values with begin, end and cursor. final_ locks the layout:
 * setLength changes only a single range that is not final, and split works only once. downloaded
 * sums each range's progress (cursor minus begin).
 */
#include "platform/xldl/SegmentPlan.h"

#include <algorithm>

namespace xldl {

void SegmentPlan::startOpen() {
  segments_ = {Segment{0, kOpenEnd, 0}};
  final_ = false;
}

void SegmentPlan::resume(std::vector<Segment> segments) {
  segments_ = std::move(segments);
  final_ = true;
}

void SegmentPlan::setLength(int64_t length) {
  // A length of -1 keeps the range open-ended.
  if (segments_.size() == 1 && !final_) segments_[0].end = length < 0 ? kOpenEnd : length;
}

bool SegmentPlan::splittable() const {
  if (final_ || segments_.size() != 1 || openEnded()) return false;
  const Segment& first = segments_[0];
  // At least two minimum shares must be left, so any split yields two or more ranges of at least
  // kMinSegmentBytes.
  return first.end - first.cursor >= 2 * kMinSegmentBytes;
}

bool SegmentPlan::split() {
  if (!splittable()) return false;
  final_ = true;
  Segment& first = segments_[0];
  const int64_t left = first.end - first.cursor;
  // With 1,048,676 bytes left, count is 4 and share is 262,169; with 3 MiB left, 12 is clamped to
  // 8.
  const int64_t count = std::clamp<int64_t>(left / kMinSegmentBytes, 1, kMaxConnections);
  const int64_t share = left / count;
  const int64_t end = first.end;
  // The first range keeps its connection and the first share of what is left.
  first.end = first.cursor + share;
  const int64_t next = first.end;  // `first` does not survive the vector growing
  for (int64_t i = 1; i < count; ++i) {
    const int64_t begin = next + (i - 1) * share;
    // Each new range starts with cursor equal to begin, and the last range also takes the
    // division's remainder.
    segments_.push_back(Segment{begin, i == count - 1 ? end : begin + share, begin});
  }
  return true;
}

bool SegmentPlan::allDone() const {
  // An open-ended plan is never complete.
  return !openEnded() &&
         std::all_of(segments_.begin(), segments_.end(), [](const Segment& s) { return s.done(); });
}

int64_t SegmentPlan::downloaded() const {
  int64_t sum = 0;
  for (const Segment& s : segments_) sum += s.cursor - s.begin;
  return sum;
}

}  // namespace xldl
