/*
 * Drives one engine task to an end state by polling. Each second it queries the task into a
 * TaskInfoRecord and forwards the fraction to `progress`. It stops on completion, on the engine's
 * failure state, or when the downloaded byte count has not changed for the stall limit.
 */
#include "acquisition/RunDownload.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "acquisition/EngineLibrary.h"
#include "acquisition/TaskInfoRecord.h"
#include "acquisition/TaskParamRecord.h"
#include "base/CodePageText.h"
#include "platform/win32/Win32.h"
#include "platform/xldl/EngineStatus.h"

DownloadResult RunDownload(const AnsiText& url, const AnsiText& fileName, const AnsiText& saveDirectory,
                           InstallProgress& progress, int stallSeconds) {
  DownloadResult result;
  const EngineFunctions* engine = CurrentEngine();
  if (!engine) {
    progress.downloadStopped();
    result.reason = "下载组件没有加载";
    return result;
  }
  TaskParamRecord parameters;
  parameters.build(url, "", "", fileName, saveDirectory, false, true, true);
  XL_TASK task = engine->XL_CreateTask(parameters.address());
  if (task) engine->XL_StartTask(task);
  TaskInfoRecord info;
  info.build();

  // -1 never equals a real byte count, so the first poll always records progress and starts the
  // stall clock.
  std::int64_t lastBytes = -1;
  DWORD lastProgress = GetTickCount();
  while (task) {
    engine->XL_QueryTaskInfoEx(task, info.address());
    progress.downloadProgress(info.fPercent());
    if (info.stat() == kTaskComplete) {
      result.complete = true;
      break;
    }
    if (info.stat() == kTaskFailed) {
      result.failCode = info.fail_code();
      result.reason = Utf8ToAnsiText(XlFailCodeText(result.failCode)) + "（错误码 " +
                      std::to_string(result.failCode) + "）";
      break;
    }
    if (info.nTotalDownload() != lastBytes) {
      lastBytes = info.nTotalDownload();
      lastProgress = GetTickCount();
    } else if (GetTickCount() - lastProgress >= static_cast<DWORD>(stallSeconds) * 1000u) {
      result.reason = std::to_string(stallSeconds) + " 秒没有收到任何数据";
      break;
    }
    Sleep(1000);
  }
  if (!task) result.reason = "下载任务没能创建";
  engine->XL_UnInit();
  if (!result.complete) progress.downloadStopped();
  return result;
}
