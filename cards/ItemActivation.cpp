#include "cards/ItemActivation.h"

#include <memory>
#include <thread>

#include "acquisition/InstallPath.h"
#include "base/CodePageText.h"
#include "base/RunDirectory.h"
#include "base/Waits.h"
#include "cards/CardFrame.h"
#include "cards/PageBuilder.h"
#include "catalogue/CatalogueQueries.h"
#include "ui/MainLayout.h"
#include "ui/UiTextConversion.h"

namespace {

// The card lists a tool's page can take the place of, each beside its host (the padding
// layout, list ID - 1): the four categories, favourites, search results.
constexpr std::array<int, 6> kCardListIds = {2002, 3002, 7002, 4002, 6002, 5002};

AnsiText CardText(const CardLocation& card, int id) {
  HELE element = card.element(id);
  return element == 0 ? AnsiText() : FromUiText(XShapeText_GetText(element));
}

void PlayFrames(const CardLocation& card, int first, int last, int pauseMs) {
  for (int n = first; n <= last; ++n) {
    SetCardFrame(card, n);
    PumpingWait(pauseMs, 0);
  }
}

// A download's progress as the card's indicator frames.
class CardProgress : public InstallProgress {
 public:
  explicit CardProgress(const CardLocation& card) : card_(card) {}
  void downloadProgress(float fraction) override { SetCardFrame(card_, ProgressImageNumber(fraction)); }
  void downloadStopped() override { SetCardFrame(card_, 1); }

 private:
  const CardLocation& card_;
};

// Hides the card list the card was clicked in, builds the tool's page in the host beside it and
// keeps it, so the page shows where the user clicked (search results and favourites included,
// whatever navigation entry was chosen last). A page that list already shows (a download that
// ended while another tool was open) is destroyed first: its handle is about to be replaced, and
// the back control could no longer reach it. False when the page builder made nothing.
bool OpenToolPage(LauncherState& state, const ActivationRecord& record) {
  const int listId = CardListId(state, record.card.list());
  HELE host = 0;
  if (listId != 0) {
    HELE& slot = ToolPageSlot(state, listId);
    if (slot != 0) XEle_Destroy(slot);
    slot = 0;
    XEle_ShowEle(record.card.list(), FALSE);
    host = state.element(listId - 1);
  }
  HELE page = BuildToolPage(record.name, host, state.mainWindow);
  if (listId != 0) ToolPageSlot(state, listId) = page;
  if (page == 0 && listId != 0) XEle_ShowEle(record.card.list(), TRUE);
  SetCardFrame(record.card, 1, false);
  XEle_AdjustLayout(state.element(MainLayout::kContent));
  XEle_RedrawEle(state.element(MainLayout::kContent), FALSE);
  return page != 0;
}

// Every message here reports a failure, so the box says so with its icon.
void TellUser(const LauncherState& state, const AnsiText& what, const ActivationRecord& record) {
  AnsiText text = "“" + record.name + "”" + what;
  MessageBoxA(XWnd_GetHWND(state.mainWindow), text.c_str(), "提示", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

AnsiText InstallFailureText(const InstallOutcome& outcome) {
  switch (outcome.step) {
    case InstallStep::Done:
      return AnsiText();
    case InstallStep::EngineUnusable:
      return "未能下载：" + outcome.detail + "。";
    case InstallStep::NoArchiveName:
      return "的下载地址无效，未能下载。";
    case InstallStep::DownloadFailed:
      return "下载失败，请检查网络后重试。";
    case InstallStep::ArchiveMismatch:
      return "的安装包校验失败（文件已损坏或被改动），未安装任何文件。";
    case InstallStep::UnpackFailed:
      return "解压失败，未安装任何文件。";
  }
  return AnsiText();
}

HELE& ToolPageSlot(LauncherState& state, int listId) {
  static HELE none = 0;
  for (size_t i = 0; i < kCardListIds.size(); ++i) {
    if (kCardListIds[i] == listId) return state.toolPages[i];
  }
  none = 0;
  return none;
}

int CardListId(const LauncherState& state, HELE list) {
  if (list == 0) return 0;
  for (int id : kCardListIds) {
    if (state.element(id) == list) return id;
  }
  return 0;
}

bool IsInstalled(const AnsiText& launchFile) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((RunDir() + launchFile).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool file = false;
  do {
    file = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  } while (!file && FindNextFileA(search, &found));
  FindClose(search);
  return file;
}

ActivationRecord* NewActivationRecord(const LauncherState& state) {
  auto record = std::make_unique<ActivationRecord>();
  record->card = CardLocation::SelectedIn(state.currentCardList);
  record->name = CardText(record->card, 11);
  record->downloadUrl = CardText(record->card, 12);
  record->installDir = CardText(record->card, 13);
  record->launchFile = CardText(record->card, 14);
  record->archiveMd5 = CardText(record->card, 17);
  return record.release();
}

intptr_t ActivateCard(intptr_t data) {
  std::unique_ptr<ActivationRecord> record(reinterpret_cast<ActivationRecord*>(data));
  if (!record) return 0;
  LauncherState& state = Launcher();
  if (!record->launchFile.empty() && IsInstalled(record->launchFile)) {
    for (int k = 1; k <= 57; ++k) {
      SetCardFrame(record->card, k <= 24 ? k : k + 38, false);
      PumpingWait(30, 0);
      XEle_RedrawEle(record->card.element(10), FALSE);
    }
    if (!OpenToolPage(state, *record)) TellUser(state, "的页面没能打开。", *record);
    return 0;
  }
  // Refused before anything is fetched: installing there would replace what is not the tool's.
  const AnsiText problem = InstallPathProblem(record->installDir, QueryInstallDirectories(*state.catalogue));
  if (!problem.empty()) {
    WriteDiagnosticLine("“" + record->name + "”" + problem + "（" + record->installDir + "），未安装");
    TellUser(state, problem + "，未安装任何文件。", *record);
    return 0;
  }
  if (!state.downloading.insert(record->installDir).second) return 0;
  PlayFrames(record->card, 1, 20, 30);
  std::thread(DownloadTool, record.release()).detach();
  return 0;
}

void DownloadTool(ActivationRecord* record) {
  CardProgress progress(record->card);
  record->outcome = InstallTool(record->archive(), progress);
  XC_CallUiThread(FinishInstall, reinterpret_cast<intptr_t>(record));
}

intptr_t FinishInstall(intptr_t data) {
  std::unique_ptr<ActivationRecord> record(reinterpret_cast<ActivationRecord*>(data));
  LauncherState& state = Launcher();
  state.downloading.erase(record->installDir);
  if (!record->outcome.succeeded()) {
    // Nothing of a failed download stays: no archive, no partial data for a later resume.
    RemoveArchive(record->archive());
    SetCardFrame(record->card, 1);
    TellUser(state, InstallFailureText(record->outcome), *record);
    return 0;
  }
  PlayFrames(record->card, 61, 95, 20);
  DeleteFileA(ArchivePath(record->archive()).c_str());
  if (!OpenToolPage(state, *record)) TellUser(state, "的页面没能打开。", *record);
  return 0;
}
