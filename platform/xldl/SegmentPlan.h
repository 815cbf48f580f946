// The byte ranges of one download and how far each has come. A download starts as one range
// from byte 0; once the server has told the length and serves ranges, what the first range has
// left may be split among more connections, once. A resumed download comes with its ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/xldl/ResumeState.h"

namespace xldl {

class SegmentPlan {
 public:
  static constexpr int kMaxConnections = 8;
  // No connection is opened for less than this: its set-up would cost more than it saves.
  static constexpr int64_t kMinSegmentBytes = 256 * 1024;
  static constexpr int64_t kOpenEnd = std::numeric_limits<int64_t>::max();

  // One range from byte 0 to an end not known yet.
  void startOpen();
  // The ranges of a resumed download (never split again).
  void resume(std::vector<Segment> segments);
  // The whole file's length, from the first answer (-1: none announced, the range stays open).
  void setLength(int64_t length);
  // Divides what the first range has left among up to kMaxConnections ranges of at least
  // kMinSegmentBytes. False when there is too little left or it was split (or resumed) before.
  bool split();
  bool splittable() const;

  std::size_t size() const { return segments_.size(); }
  Segment& operator[](std::size_t i) { return segments_[i]; }
  const Segment& operator[](std::size_t i) const { return segments_[i]; }
  const std::vector<Segment>& segments() const { return segments_; }
  bool openEnded() const { return !segments_.empty() && segments_.back().end == kOpenEnd; }
  bool allDone() const;
  int64_t downloaded() const;

 private:
  std::vector<Segment> segments_;
  bool final_ = false;  // split or resumed: the ranges stay as they are
};

}  // namespace xldl
