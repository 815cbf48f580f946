#include "platform/xldl/DownloadTask.h"

#include <algorithm>

#include "platform/xldl/Answer.h"

namespace xldl {
namespace {

using Clock = std::chrono::steady_clock;
// Each connection reads this much per callback at most, so memory stays flat in the file size.
constexpr long kReceiveBuffer = 256 * 1024;

}  // namespace

struct DownloadTask::Connection {
  DownloadTask* task = nullptr;
  std::size_t segment = 0;
  HeaderList requestHeaders;  // outlives the handle that points at it
  EasyHandle easy;
  int64_t requestStart = 0;
  int64_t cursorAtLaunch = 0;
  int64_t position = -1;  // offset of the next body byte; -1 until the answer is accepted
  Answer answer;
  int32_t failure = kFailNone;
};

DownloadTask::DownloadTask(TaskParameters parameters) : m_parameters(std::move(parameters)) {
  m_progress.stat = kTaskCreated;
  m_progress.fileName = m_parameters.fileName;
}

DownloadTask::~DownloadTask() {
  stop();
}

bool DownloadTask::start() {
  if (m_started.exchange(true)) return false;
  m_thread = std::thread(&DownloadTask::run, this);
  return true;
}

void DownloadTask::stop() {
  m_stopRequested = true;
  if (m_thread.joinable()) m_thread.join();
}

TaskProgress DownloadTask::progress() const {
  std::lock_guard<std::mutex> lock(m_progressLock);
  return m_progress;
}

void DownloadTask::run() {
  publish(kTaskConnecting, kFailNone);
  std::optional<ResumeState> resumed;
  int32_t failure = m_file.open(m_parameters, resumed);
  if (resumed) {
    m_resumed = true;
    m_totalSize = resumed->totalSize;
    m_plan.resume(resumed->segments);
    m_rangesSupported = true;
    m_etag = resumed->etag;
    m_lastModified = resumed->lastModified;
  } else {
    m_plan.startOpen();
  }
  if (failure == kFailNone) failure = transfer();
  // The file on the server is not the one the bytes on disk came from (its validators or length
  // changed, or it refused a range the old file had): start over once, data and state together.
  const bool sourceChanged = failure == kFailSourceChanged || failure == kFailLengthChanged ||
                             (failure == kFailRangeRefused && m_resumed);
  if (sourceChanged && !m_stopRequested) failure = restartFromZero();
  if (failure == kFailNone && m_stopRequested && !m_plan.allDone()) {
    checkpoint();
    publish(kTaskStopped, kFailNone);
  } else if (failure != kFailNone) {
    // Keep what arrived for a later task to resume; a failure before any byte leaves nothing.
    if (m_file.isOpen() && m_plan.downloaded() > 0) {
      checkpoint();
    } else if (m_file.isOpen()) {
      m_file.discard();
    }
    publish(kTaskFailed, failure);
  } else {
    failure = m_file.finish(m_totalSize, m_plan.downloaded());
    publish(failure == kFailNone ? kTaskComplete : kTaskFailed, failure);
  }
  m_file.close();
}

int32_t DownloadTask::restartFromZero() {
  m_resumed = false;
  m_failure = kFailNone;
  m_totalSize = -1;
  m_rangesSupported = false;
  m_etag.clear();
  m_lastModified.clear();
  m_plan.startOpen();
  m_speedSamples.clear();
  {
    // What was counted belonged to the old file; the new one's progress starts at zero.
    std::lock_guard<std::mutex> lock(m_progressLock);
    m_progress.totalDownload = 0;
    m_progress.percent = 0;
  }
  if (!m_file.restart()) return kFailFileIo;
  return transfer();
}

void DownloadTask::launch(std::size_t index) {
  Segment& segment = m_plan[index];
  auto connection = std::make_unique<Connection>();
  connection->task = this;
  connection->segment = index;
  connection->requestStart = segment.cursor;
  connection->cursorAtLaunch = segment.cursor;
  connection->easy.reset(curl_easy_init());
  CURL* easy = connection->easy.get();
  if (!easy) {
    m_failure = kFailNetwork;
    return;
  }
  std::string range = std::to_string(segment.cursor) + "-";
  if (segment.end != SegmentPlan::kOpenEnd) range += std::to_string(segment.end - 1);
  curl_easy_setopt(easy, CURLOPT_URL, m_parameters.url.c_str());
  curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
  // A connection that moves no byte for 30 s counts as dropped and is retried.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "xldl/1.0");
  if (!m_parameters.refUrl.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, m_parameters.refUrl.c_str());
  if (!m_parameters.cookies.empty()) curl_easy_setopt(easy, CURLOPT_COOKIE, m_parameters.cookies.c_str());
  // A range of a file that changed would stitch two versions together; with If-Range the server
  // sends the whole new file instead, which starts the download over.
  const std::string validator = IfRangeValidator(m_etag, m_lastModified);
  if (segment.cursor > 0 && !validator.empty()) {
    connection->requestHeaders.reset(curl_slist_append(nullptr, ("If-Range: " + validator).c_str()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, connection->requestHeaders.get());
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &DownloadTask::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, connection.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTask::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, connection.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, connection.get());
  if (curl_multi_add_handle(m_multi.get(), easy) != CURLM_OK) {
    m_failure = kFailNetwork;
    return;
  }
  m_slots[index].connection = std::move(connection);
}

std::size_t DownloadTask::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  static_cast<Connection*>(self)->answer.onHeaderLine(std::string(data, size * count));
  return size * count;
}

bool DownloadTask::acceptAnswer(Connection& connection) {
  long status = 0;
  curl_off_t length = -1;
  curl_easy_getinfo(connection.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(connection.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  m_lastHttpStatus = static_cast<int32_t>(status);
  const Answer& answer = connection.answer;
  int64_t first = 0, total = -1;
  if (status == 206) {
    if (!ParseContentRange(answer.contentRange, first, total) || first != connection.requestStart ||
        (total < 0 && m_totalSize < 0)) {
      connection.failure = kFailLengthChanged;
      return false;
    }
    if (total < 0) total = m_totalSize;
  } else if (status == 200) {
    // The whole file from byte 0. Asked for a later range of a file we hold part of, the server
    // says the file changed (If-Range) or cannot serve ranges any more: the bytes on disk may
    // not belong to this file.
    if (m_resumed && connection.requestStart > 0) {
      connection.failure = kFailSourceChanged;
      return false;
    }
    total = length;  // earlier bytes are skipped by the writer
  } else {
    connection.failure = kFailHttpStatus;
    return false;
  }
  if (IsErrorPage(answer.contentType, m_parameters.fileName)) {
    connection.failure = kFailErrorPage;
    return false;
  }
  if (!ValidatorsAgree(answer, m_etag, m_lastModified)) {
    connection.failure = kFailSourceChanged;
    return false;
  }
  if (m_totalSize < 0) {
    m_totalSize = total;
    m_rangesSupported = status == 206;
    m_etag = answer.etag;
    m_lastModified = answer.lastModified;
    if (total >= 0 && !m_file.setLength(total)) {
      connection.failure = kFailFileIo;
      return false;
    }
    m_plan.setLength(total);
    if (m_rangesSupported) m_firstAnswerAt = Clock::now();
  } else if (total != m_totalSize) {
    connection.failure = kFailLengthChanged;
    return false;
  }
  connection.position = first;
  return true;
}

std::size_t DownloadTask::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& connection = *static_cast<Connection*>(self);
  DownloadTask& task = *connection.task;
  std::size_t length = size * count;
  if (connection.position < 0 && !task.acceptAnswer(connection)) return 0;
  Segment& segment = task.m_plan[connection.segment];
  int64_t at = connection.position;
  std::size_t skip =
      at < segment.cursor ? static_cast<std::size_t>(std::min<int64_t>(length, segment.cursor - at)) : 0;
  at += static_cast<int64_t>(skip);
  std::size_t take =
      static_cast<std::size_t>(std::max<int64_t>(0, std::min<int64_t>(length - skip, segment.end - at)));
  if (take > 0 && !task.m_file.writeAt(data + skip, take, at)) {
    connection.failure = kFailFileIo;
    return 0;
  }
  segment.cursor = std::max(segment.cursor, at + static_cast<int64_t>(take));
  connection.position += static_cast<int64_t>(length);
  // Past the range's end (a split shortened it) the connection has done its part; stopping it
  // here is not a failure.
  return skip + take == length ? length : 0;
}

bool DownloadTask::WorthSplitting(std::chrono::nanoseconds running, int64_t fetched, int64_t left) {
  if (running < kSplitProbe) return false;
  if (fetched <= 0) return true;
  const double rate = static_cast<double>(fetched) / std::chrono::duration<double>(running).count();
  return static_cast<double>(left) / rate >= std::chrono::duration<double>(kSplitWorth).count();
}

// The first connection alone would take long: what it has left goes to more connections.
void DownloadTask::weighSplit() {
  if (!m_rangesSupported || !m_plan.splittable()) return;
  const Segment& first = m_plan[0];
  if (!WorthSplitting(Clock::now() - m_firstAnswerAt, first.cursor - first.begin, first.end - first.cursor))
    return;
  if (m_plan.split()) m_slots.resize(m_plan.size());
}

DownloadTask::Verdict DownloadTask::judge(Connection& connection, CURLcode code, int32_t& failCode) {
  Segment& segment = m_plan[connection.segment];
  if (connection.failure != kFailNone) {
    failCode = connection.failure;
    return Verdict::Abort;
  }
  if (segment.done()) return Verdict::Done;
  if (code == CURLE_OK && segment.end == SegmentPlan::kOpenEnd) {
    // No length was announced: a cleanly ended body is the whole file.
    segment.end = segment.cursor;
    m_totalSize = segment.cursor;
    return Verdict::Done;
  }
  long status = 0;
  curl_easy_getinfo(connection.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) m_lastHttpStatus = static_cast<int32_t>(status);
  int32_t retryCode = kFailNetwork;
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR:
      failCode = status == 416 ? kFailRangeRefused : kFailHttpStatus;
      if (status < 500 && status != 408 && status != 429) return Verdict::Abort;
      retryCode = kFailHttpStatus;
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      failCode = kFailTooManyRedirects;
      return Verdict::Abort;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      failCode = kFailBadParameters;
      return Verdict::Abort;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      failCode = kFailTls;
      return Verdict::Abort;
    case CURLE_OK:
    case CURLE_PARTIAL_FILE:
      retryCode = kFailShortBody;
      break;
    default:
      break;
  }
  Slot& slot = m_slots[connection.segment];
  slot.fruitlessAttempts = segment.cursor > connection.cursorAtLaunch ? 0 : slot.fruitlessAttempts + 1;
  if (slot.fruitlessAttempts >= kMaxFruitlessAttempts) {
    failCode = retryCode;
    return Verdict::Abort;
  }
  slot.retryAt = Clock::now() + std::chrono::milliseconds(100 * slot.fruitlessAttempts);
  return Verdict::Retry;
}

void DownloadTask::onConnectionDone(CURLMsg* message) {
  Connection* connection = nullptr;
  curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
  if (!connection) return;
  // An empty body never reaches the writer, so its answer is judged here.
  if (message->data.result == CURLE_OK && connection->position < 0) acceptAnswer(*connection);
  int32_t failCode = kFailNone;
  Verdict verdict = judge(*connection, message->data.result, failCode);
  curl_multi_remove_handle(m_multi.get(), connection->easy.get());
  m_slots[connection->segment].connection.reset();
  if (verdict == Verdict::Abort) m_failure = failCode;
}

int32_t DownloadTask::transfer() {
  m_multi.reset(curl_multi_init());
  if (!m_multi) return kFailNetwork;
  m_slots.clear();
  m_slots.resize(m_plan.size());
  for (Slot& slot : m_slots) slot.retryAt = Clock::now();
  m_lastCheckpoint = Clock::now();
  while (!m_stopRequested && m_failure == kFailNone && !m_plan.allDone()) {
    weighSplit();
    auto now = Clock::now();
    for (std::size_t i = 0; i < m_plan.size() && m_failure == kFailNone; ++i) {
      if (!m_plan[i].done() && !m_slots[i].connection && now >= m_slots[i].retryAt) launch(i);
    }
    int running = 0;
    curl_multi_perform(m_multi.get(), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued)) {
      if (message->msg == CURLMSG_DONE) onConnectionDone(message);
    }
    if (m_failure != kFailNone || m_plan.allDone()) break;
    curl_multi_poll(m_multi.get(), nullptr, 0, pollTimeoutMs(), nullptr);
    publish(kTaskDownloading, kFailNone);
    if (Clock::now() - m_lastCheckpoint >= std::chrono::seconds(kCheckpointSeconds)) checkpoint();
  }
  for (Slot& slot : m_slots) {
    if (slot.connection) curl_multi_remove_handle(m_multi.get(), slot.connection->easy.get());
    slot.connection.reset();
  }
  m_multi.reset();
  return m_failure;
}

// A range waiting to be fetched must not wait for traffic on the others, nor the split for the
// first connection's next packet.
int DownloadTask::pollTimeoutMs() const {
  const auto now = Clock::now();
  long long wait = 100;
  for (std::size_t i = 0; i < m_plan.size() && i < m_slots.size(); ++i) {
    if (m_plan[i].done() || m_slots[i].connection) continue;
    const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(m_slots[i].retryAt - now).count();
    wait = std::min<long long>(wait, std::max<long long>(0, due));
  }
  if (m_rangesSupported && m_plan.splittable()) {
    const auto due =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_firstAnswerAt + kSplitProbe - now).count();
    wait = std::min<long long>(wait, std::max<long long>(1, due));
  }
  return static_cast<int>(wait);
}

void DownloadTask::checkpoint() {
  m_lastCheckpoint = Clock::now();
  if (m_totalSize <= 0 || m_plan.size() == 0 || m_plan.openEnded()) return;
  // The cursors are taken before the sync, so the state never claims bytes that are not on disk.
  m_file.checkpoint(ResumeState{m_parameters.url, m_etag, m_lastModified, m_totalSize, m_plan.segments()});
}

void DownloadTask::publish(int32_t stat, int32_t failCode) {
  auto now = Clock::now();
  int64_t downloaded = m_plan.downloaded();
  m_speedSamples.emplace_back(now, downloaded);
  while (m_speedSamples.size() > 2 && now - m_speedSamples.front().first > std::chrono::seconds(3))
    m_speedSamples.pop_front();
  double seconds = std::chrono::duration<double>(now - m_speedSamples.front().first).count();
  int64_t speed =
      seconds >= 0.5 ? static_cast<int64_t>((downloaded - m_speedSamples.front().second) / seconds) : 0;
  int using_ = static_cast<int>(
      std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.connection != nullptr; }));
  std::string shownName =
      m_file.isOpen() || stat == kTaskComplete ? m_file.shownName() : m_parameters.fileName;
  if (shownName.empty()) shownName = m_parameters.fileName;

  std::lock_guard<std::mutex> lock(m_progressLock);
  m_progress.stat = stat;
  m_progress.failCode = failCode;
  m_progress.fileName = shownName;
  m_progress.totalSize = m_totalSize > 0 ? m_totalSize : 0;
  // Progress never goes backwards, even if a restart from zero follows a changed file.
  m_progress.totalDownload = std::max(m_progress.totalDownload, downloaded);
  if (m_totalSize > 0) m_progress.totalDownload = std::min(m_progress.totalDownload, m_totalSize);
  if (stat == kTaskComplete) m_progress.totalDownload = m_progress.totalSize;
  m_progress.percent = stat == kTaskComplete ? 1.0f
                       : m_totalSize > 0 ? static_cast<float>(static_cast<double>(m_progress.totalDownload) /
                                                              static_cast<double>(m_totalSize))
                                         : 0.0f;
  // Sources are the connections to the origin: planned, and open right now.
  m_progress.sourcesTotal = m_totalSize >= 0 ? static_cast<int32_t>(m_plan.size()) : 1;
  m_progress.sourcesUsing = stat == kTaskDownloading || stat == kTaskConnecting ? using_ : 0;
  m_progress.speed = stat == kTaskDownloading ? static_cast<int32_t>(std::min<int64_t>(speed, INT32_MAX)) : 0;
  m_progress.originUsable = m_lastHttpStatus == 200 || m_lastHttpStatus == 206;
  m_progress.creatingFile = stat == kTaskConnecting && !m_file.isOpen() ? 1 : 0;
  m_progress.httpStatus = m_lastHttpStatus;
}

}  // namespace xldl
