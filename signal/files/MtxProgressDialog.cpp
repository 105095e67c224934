// TMtxProgressDialog: the loop range and the window factory.
// Tested by: signal/tests/SignalBrowseTest.cpp.
#include "signal/files/MtxProgressDialog.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace sig {

namespace {

// The factory shared by every dialog built afterwards; the mutex orders installing it against
// copying it.
struct TFactoryHolder {
  std::mutex Lock;
  TProgressWindowFactory Factory;
};

TFactoryHolder& Holder() {
  static TFactoryHolder holder;
  return holder;
}

// Max - Min + 1 in the 32-bit range.
std::int32_t Span(std::int32_t Min, std::int32_t Max) {
  // Computed in 64 bits so the range cannot overflow: Min -2147483648 and Max 2147483647 give
  // 4294967296, clamped to 2147483647.
  return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(Max) - Min + 1,
                                                          std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TProgressWindowFactory SetProgressWindowFactory(TProgressWindowFactory Factory) {
  TFactoryHolder& holder = Holder();
  std::lock_guard<std::mutex> guard(holder.Lock);
  // The swap leaves the replaced factory in the parameter, which is returned; dialogs already
  // built keep their windows.
  std::swap(holder.Factory, Factory);
  return Factory;
}

const classlib::TClassInfo& TMtxProgressDialog::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TMtxProgressDialog>("TMtxProgressDialog", TMtxComponent::StaticClassInfo())
          .Property("Loops", &TMtxProgressDialog::Loops, &TMtxProgressDialog::SetLoops, 1)
          .Property("ThreadPriority", &TMtxProgressDialog::ThreadPriority, &TMtxProgressDialog::SetThreadPriority,
                    tpNormal)
          .TypeName("TThreadPriority")
          .Names({"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"})
          .Property("InternalLoop", &TMtxProgressDialog::InternalLoop, &TMtxProgressDialog::SetInternalLoop, true)
          .Property("InfiniteLoop", &TMtxProgressDialog::InfiniteLoop, &TMtxProgressDialog::SetInfiniteLoop, false)
          .Property("Min", &TMtxProgressDialog::Min, &TMtxProgressDialog::SetMin, 0)
          .Property("Max", &TMtxProgressDialog::Max, &TMtxProgressDialog::SetMax, 0)
          .Property("UpdateInterval", &TMtxProgressDialog::UpdateInterval, &TMtxProgressDialog::SetUpdateInterval, 200)
          .Property("ShowDialog", &TMtxProgressDialog::ShowDialog, &TMtxProgressDialog::SetShowDialog, false)
          .Creatable()
          .Build();
  return info;
}

TMtxProgressDialog::TMtxProgressDialog(classlib::TComponent* AOwner) : TMtxComponent(AOwner) {
  TProgressWindowFactory factory;
  {
    TFactoryHolder& holder = Holder();
    std::lock_guard<std::mutex> guard(holder.Lock);
    // The factory is copied under the lock and called after it is released, so a factory that
    // installs another one does not deadlock on the non-recursive mutex.
    factory = holder.Factory;
  }
  // An empty factory leaves FWindow null, the headless case.
  if (factory) FWindow = factory(*this);
}

TMtxProgressDialog::~TMtxProgressDialog() = default;

void TMtxProgressDialog::SetLoops(std::int32_t Value) {
  FLoops = std::max(Value, 1);
  // Max is Min + Loops - 1 in 64 bits, clamped to the 32-bit maximum, and SetMax then recomputes
  // Loops from that range: Min 10 and Loops 5 give Max 14 and Loops 5.
  SetMax(static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(FMin) + FLoops - 1, std::numeric_limits<std::int32_t>::max())));
}

void TMtxProgressDialog::SetMin(std::int32_t Value) {
  FMin = Value;
  // Max is pushed up so that Min <= Max holds: Min 0 and Max 5, then Min 8, give Max 8 and Loops
  // 1.
  FMax = std::max(FMin, FMax);
  FLoops = Span(FMin, FMax);
  if (FWindow) FWindow->RangeChanged();
}

void TMtxProgressDialog::SetMax(std::int32_t Value) {
  FMax = Value;
  FMin = std::min(FMin, FMax);
  FLoops = Span(FMin, FMax);
  if (FWindow) FWindow->RangeChanged();
}

}  // namespace sig
