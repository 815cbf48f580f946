// One download: a thread running a libcurl multi loop over byte-range connections into one file.
// It starts with one connection; when the server serves ranges and that connection alone would
// take long, the rest of the file is split among up to SegmentPlan::kMaxConnections (a small
// file from a fast server never pays for connections it does not need). The ranges are a
// SegmentPlan, the file a PartFile, each answer an Answer; this class decides, in one place
// (judge), whether a connection that ended is done, retried or ends the download.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/xldl/EngineStatus.h"
#include "platform/xldl/PartFile.h"
#include "platform/xldl/SegmentPlan.h"
#include "platform/xldl/TaskBlocks.h"

namespace xldl {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

class DownloadTask {
 public:
  // Attempts in a row that move no byte before a segment gives up.
  static constexpr int kMaxFruitlessAttempts = 5;
  static constexpr int kCheckpointSeconds = 2;
  // How long the first connection runs before the split is weighed, and how much longer it
  // must be expected to take alone for more connections to be worth opening.
  static constexpr std::chrono::milliseconds kSplitProbe{20};
  static constexpr std::chrono::milliseconds kSplitWorth{100};

  explicit DownloadTask(TaskParameters parameters);
  ~DownloadTask();
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // Whether more connections are worth opening for a first connection that has fetched
  // `fetched` bytes in `running` and has `left` to go: not before kSplitProbe, and only when it
  // would need more than kSplitWorth for the rest (or has fetched nothing to judge by).
  static bool WorthSplitting(std::chrono::nanoseconds running, int64_t fetched, int64_t left);

  // Starts the worker thread once; later calls do nothing and report false.
  bool start();
  // Asks the worker to stop, keeps the resume state and waits for it.
  void stop();
  TaskProgress progress() const;

 private:
  struct Connection;
  // A range's connection (null while idle) and its retry bookkeeping.
  struct Slot {
    std::unique_ptr<Connection> connection;
    int fruitlessAttempts = 0;
    std::chrono::steady_clock::time_point retryAt{};
  };
  enum class Verdict { Done, Retry, Abort };

  void run();
  int32_t transfer();
  int32_t restartFromZero();
  void launch(std::size_t segment);
  void weighSplit();
  Verdict judge(Connection& connection, CURLcode code, int32_t& failCode);
  void onConnectionDone(CURLMsg* message);
  bool acceptAnswer(Connection& connection);
  void checkpoint();
  int pollTimeoutMs() const;
  void publish(int32_t stat, int32_t failCode);

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

  TaskParameters m_parameters;
  std::thread m_thread;
  std::atomic<bool> m_stopRequested{false};
  std::atomic<bool> m_started{false};

  // Worker-thread state.
  MultiHandle m_multi;
  PartFile m_file;
  SegmentPlan m_plan;
  std::vector<Slot> m_slots;  // one per range of the plan
  int64_t m_totalSize = -1;   // -1 until the server has told
  bool m_rangesSupported = false;
  bool m_resumed = false;
  std::chrono::steady_clock::time_point m_firstAnswerAt{};  // when ranges were first served
  std::string m_etag, m_lastModified;  // the file's validators, from the state or the first answer
  int32_t m_failure = kFailNone;
  int32_t m_lastHttpStatus = 0;
  std::deque<std::pair<std::chrono::steady_clock::time_point, int64_t>> m_speedSamples;
  std::chrono::steady_clock::time_point m_lastCheckpoint;

  mutable std::mutex m_progressLock;
  TaskProgress m_progress;
};

}  // namespace xldl
