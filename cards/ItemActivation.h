// Opening a tool from its card: an installed tool's page is built at once; a missing tool is
// installed on a worker thread (downloaded, checked, unpacked into its install directory) with
// its progress on the card, and then opened.
#pragma once

#include <array>

#include "acquisition/InstallOutcome.h"
#include "acquisition/ToolInstaller.h"
#include "base/SharedTypes.h"
#include "platform/xcgui/xcgui.h"
#include "ui/CardLocation.h"
#include "ui/LauncherState.h"

// What a card's indicator click hands to activation: the clicked card and its texts as they
// were when it was clicked, so a click on another card while a download runs cannot change
// which tool is installed or opened. The card is kept by its place, not by its indicator
// element, so its frames follow it when it scrolls out of view and back.
struct ActivationRecord {
  CardLocation card;
  AnsiText name;           // template element 11
  AnsiText downloadUrl;    // 12
  AnsiText installDir;     // 13, relative to RunDir, beginning with a backslash
  AnsiText launchFile;     // 14, relative to RunDir, beginning with a backslash
  AnsiText archiveMd5;     // 17, the archive's MD5 in hex; empty when the catalogue has none
  InstallOutcome outcome;  // set by the download worker for the completion step

  ToolArchive archive() const { return ToolArchive{name, downloadUrl, installDir, archiveMd5}; }
};

// Makes the record for a click on a card's indicator: the selected card of the current card
// list (the press has selected the clicked card) and its texts.
ActivationRecord* NewActivationRecord(const LauncherState& state);

// UI thread (through XC_CallUiThread); takes ownership of the record passed as `data`.
intptr_t ActivateCard(intptr_t data);
// The download worker's entry; hands the record on to FinishInstall.
void DownloadTool(ActivationRecord* record);
// UI thread: end frames, archive removed, tool opened — or, after a failure, the card back at
// rest and the user told. Releases the record.
intptr_t FinishInstall(intptr_t data);

// What the user is told when an install ends at `outcome` (after the tool's quoted name).
AnsiText InstallFailureText(const InstallOutcome& outcome);

// The tool page shown in place of a card list, by the list's layout ID (2002, 3002, 7002, 4002,
// 6002, 5002), 0 when none; any other ID gives a slot that holds nothing.
HELE& ToolPageSlot(LauncherState& state, int listId);
// The layout ID of the main window's card list `list`, 0 when it is none of them.
int CardListId(const LauncherState& state, HELE list);
// Whether RunDir + launch file names an existing file (a wildcard matches as a pattern;
// directories do not count).
bool IsInstalled(const AnsiText& launchFile);
