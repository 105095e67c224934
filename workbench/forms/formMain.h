// The workbench's main window: the multiple-document frame with its menu,
// toolbar and commands, which opens the child windows (one of each), sends
// its commands to the active child, and reads the settings file when it is
// created and writes it when it closes. The program ends with it: its close
// closes every other window of the program first, so that the event loop
// ends as the main window goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QMainWindow>

#include "workbench/forms/MainCommands.h"
#include "workbench/forms/UserDialogs.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace workbench {

class TfrmCmpBruteForce;
class TfrmCompare;
class TfrmMethods;
class TfrmRemez;
class TfrmSpectrum;

class TfrmMain : public QMainWindow, public IMainCommands {
 public:
  // The settings are read from and written to settingsFileName.
  TfrmMain(TUserDialogs& dialogs, std::string settingsFileName, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // properties
  TUserDialogs& Dialogs() const override { return FDialogs; }
  const std::string& SettingsFileName() const { return FSettingsFileName; }
  // The folder of the sample history (ProgramFolders.h), which the first
  // Open dialog for a price history starts in; empty: none. The program sets
  // it on a user's first run.
  void SetSampleFolder(std::string folder) { FSampleFolder = std::move(folder); }
  // Read-only: the settings file is read as usual but not written when the
  // window closes (the program's --check-design leaves a user's settings, and
  // the first run's offer of the sample, as they were).
  void SetSettingsReadOnly(bool readOnly) { FSettingsReadOnly = readOnly; }

  // controls
  QMdiArea* MDIClient = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction* actFormRemez = nullptr;
  QAction* actFormMethods = nullptr;
  QAction* actFormCompare = nullptr;
  QAction* actFormSpectrum = nullptr;
  QAction* actFileOpen = nullptr;
  QAction* actFileSave = nullptr;
  QAction* actFormCopy = nullptr;
  QAction* actZoomIn = nullptr;
  QAction* actZoomOut = nullptr;
  QAction* actRefresh = nullptr;
  QAction* actSpectrumParameters = nullptr;
  QAction* mnuMainClose = nullptr;
  QAction* mnuMainAbout = nullptr;

  // events
  void FormCreate();
  void FormShow();
  // Closes the program's other windows (a parameter window, a message left
  // open), then every child, and writes the settings file once (unless
  // read-only). Refused only when one of those windows refuses to close.
  bool FormCloseQuery();
  void mnuMainAboutClick();
  void mnuMainCloseClick();
  void actFormRemezExecute();
  void actFormMethodsExecute();
  void actFormCompareExecute();
  void actFormSpectrumExecute();
  void actFileOpenExecute();
  void actFileSaveExecute();
  void actFormCopyExecute();
  void actZoomInExecute();
  void actZoomOutExecute();
  void actRefreshExecute();
  void actSpectrumParametersExecute();

  // operations
  // What the program makes before the main window shows: the search dialog
  // (hidden), then the spectrum window, which lives until the program ends.
  void CreateStartWindows();
  // The child window whose component name is `name` in lower case, or none.
  QMdiSubWindow* FindChildWindow(const QString& name) const;
  // The active child window, or none.
  QMdiSubWindow* ActiveChild() const;
  // The comparison window, opened (or brought to the front) first.
  TfrmCompare& OpenCompareWindow();

  // what the children ask of the main window
  void AddChild(QMdiSubWindow& child) override;
  bool IsActiveChild(const QMdiSubWindow& child) const override;
  bool HasChild(const QMdiSubWindow& child) const override;
  void EnableCommand(TMainCommand command, bool enabled) override;
  void CompareFilter(const TFilterRecord& filter, const QString& fileLabel, bool labelShown) override;
  TfrmCmpBruteForce& SearchDialog() override;
  std::string TakeSampleFolder() override { return std::exchange(FSampleFolder, {}); }
  bool Closing() const override { return FClosing; }

 protected:
  // overrides
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenusAndToolbar();
  // Closes every window of the program on the screen but this one and its
  // children, each as its own close does; false when one refuses.
  bool CloseProgramWindows();
  // Brings an existing child to the front; false when there is none.
  bool ActivateChild(const QString& name);
  // Brings the child forward, made by `create` first when there is none.
  void ShowChild(const QString& name, const std::function<void()>& create);
  QAction* Command(TMainCommand command) const;
  TfrmRemez* ActiveGenerator() const;
  TfrmMethods* ActiveMethods() const;
  TfrmCompare* ActiveCompare() const;
  TfrmSpectrum* ActiveSpectrum() const;

  TUserDialogs& FDialogs;
  std::string FSettingsFileName;
  std::string FSampleFolder;
  bool FSettingsReadOnly = false;
  std::unique_ptr<TfrmCmpBruteForce> FSearchDialog;
  bool FShown = false;
  bool FClosing = false;  // the close under way
  // The close done: the settings are written and the other windows gone. A
  // close queued behind it (the title bar's clicked twice, File > Exit with
  // the window manager's after it) finds nothing more to do.
  bool FClosed = false;
};

// The caption of the main window: its caption and " [v. <version>]".
QString MainWindowCaption(const QString& caption);

}  // namespace workbench
