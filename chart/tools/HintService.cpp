// The hint pause and its timer.
//
// Tested by: chart/tests/MarksTipToolTest.cpp
#include "chart/tools/HintService.h"

#include <QCoreApplication>

#include "chart/panel/KivPanel.h"

namespace chart {

// Telling the service when a host dies keeps a pending hint from being shown on a destroyed host.
IKivPanelHost::~IKivPanelHost() { KivHints().HostDestroyed(*this); }

// Only one hint is pending at a time: a newer call replaces the host, text and point and restarts
// the timer. A pause of 0 shows the hint at once.
void TKivHintService::ActivateHint(IKivPanelHost& host, const std::string& text, const TPoint& screenPoint) {
  FHost = &host;
  FText = text;
  FPoint = screenPoint;
  // Without an application there is no loop that could ever run the timer.
  if (FHintPause == 0 || QCoreApplication::instance() == nullptr) {
    ShowPending();
    return;
  }
  if (FTimer.isNull()) {
    // The single-shot timer is made once, parented to the application, and reused for every later
    // hint.
    FTimer = new QTimer(QCoreApplication::instance());
    FTimer->setSingleShot(true);
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { ShowPending(); });
  }
  FTimer->start(FHintPause);
}

void TKivHintService::ShowPending() {
  if (FTimer) FTimer->stop();
  // FHost is cleared before the host is called, so a second call or timeout shows nothing more.
  IKivPanelHost* host = FHost;
  FHost = nullptr;
  if (host != nullptr) host->ShowHint(FText, FPoint);
}

void TKivHintService::CancelHint(IKivPanelHost* host) {
  if (FTimer) FTimer->stop();
  FHost = nullptr;
  if (host != nullptr) host->CancelHint();
}

void TKivHintService::HostDestroyed(IKivPanelHost& host) {
  // Only a pending hint for this host is dropped; one pending for another host stays.
  if (FHost != &host) return;
  if (FTimer) FTimer->stop();
  FHost = nullptr;
}

TKivHintService& KivHints() {
  static TKivHintService service;
  return service;
}

}  // namespace chart
