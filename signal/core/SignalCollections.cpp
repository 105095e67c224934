// The input collections and their items: binding inputs to the collection's
// notify method.
// Tested by: signal/tests/AnalysisTest.cpp.
#include "signal/core/SignalCollections.h"

#include "numeric/MathCore.h"
#include "signal/core/Signal.h"
#include "signal/core/Spectrum.h"

namespace sig {

namespace {

// The shared steps of both item kinds' Input setters. The collection names
// itself as the binder, so that an item takes back only the binding it made.
template <class TInput>
void Rebind(TInput*& Field, TInput* Value, const classlib::TCollection* Collection, classlib::TComponent* Owner,
            const TNotifyEvent& Notify, bool AlwaysHandOver) {
  // With AlwaysHandOver false and no notify method, neither input's binding is touched; the field
  // is still replaced.
  const bool handOver = AlwaysHandOver || static_cast<bool>(Notify);
  // The old binding has to go before Field is overwritten, because after the assignment the old
  // input can no longer be reached from here.
  if (Field != nullptr && handOver) Field->ClearNotifyMethod(Collection);
  Field = Value;
  // A null Value leaves the item empty, with nothing bound and nothing registered with the owner.
  if (Value == nullptr) return;
  if (handOver) Value->SetNotifyMethod(Notify, Collection);
  if (Owner != nullptr) Value->FreeNotification(*Owner);
}

}  // namespace

// --- TSignalCollection -----------------------------------------------------

const classlib::TClassInfo& TSignalCollection::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalCollection>("TSignalCollection", TCollection::StaticClassInfo()).Build();
  return info;
}

// AOwner goes both to the base and into FOwnerComponent, which Owner() returns for the items'
// FreeNotification calls.
TSignalCollection::TSignalCollection(classlib::TComponent* AOwner)
    : TCollection(TSignalItem::StaticClassInfo(), AOwner), FOwnerComponent(AOwner) {}

TSignalItem* TSignalCollection::Items(int Index) const {
  // The downcast relies on the items coming from CreateItem, which builds only TSignalItem.
  return static_cast<TSignalItem*>(TCollection::Items(Index));
}

TSignalItem* TSignalCollection::Add() { return static_cast<TSignalItem*>(TCollection::Add()); }

classlib::TCollectionItem* TSignalCollection::CreateItem() {
  auto* item = new TSignalItem(this);
  // A new item starts with the current method, the one SetNotify already gave the existing items.
  item->SetNotify(FNotify);
  return item;
}

void TSignalCollection::SetNotify(TNotifyEvent Value) {
  FNotify = std::move(Value);
  // Only the items' stored copies change. Inputs already bound keep the method they were given
  // until their SetInput runs again, because Rebind reads the collection's method.
  for (int i = 0; i < Count(); ++i) Items(i)->SetNotify(FNotify);
}

// --- TSignalItem -----------------------------------------------------------

const classlib::TClassInfo& TSignalItem::StaticClassInfo() {
  // The Input property goes through SetInput, so an input read from a stream is bound the same way
  // as one set in code.
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalItem>("TSignalItem", TCollectionItem::StaticClassInfo())
          .Property("Input", &TSignalItem::Input, &TSignalItem::SetInput)
          .TypeName("TSignal")
          .Build();
  return info;
}

TSignalItem::TSignalItem(classlib::TCollection* Collection) {
  // A null collection fails the cast as well and raises too.
  if (dynamic_cast<TSignalCollection*>(Collection) == nullptr) numeric::RaiseError("Collection = nil!");
  SetCollection(Collection);
}

TSignalItem::~TSignalItem() {
  // Once the owner's Notification has called ClearInput, FInput is null and the freed input is not
  // called here.
  if (FInput != nullptr && Collection() != nullptr) FInput->ClearNotifyMethod(Collection());
}

void TSignalItem::SetInput(TSignal* Value) {
  auto* collection = static_cast<TSignalCollection*>(Collection());
  // When the collection is locked or the item has none, the call is ignored and the current input
  // stays.
  if (collection == nullptr || collection->Locked()) return;
  // false: without a notify method, the inputs' notification bindings are left as they are.
  Rebind(FInput, Value, collection, collection->Owner(), collection->Notify(), false);
}

void TSignalItem::Assign(const classlib::TPersistent& Source) {
  if (const auto* item = dynamic_cast<const TSignalItem*>(&Source)) {
    // Going through the setter means a locked collection ignores the copy, and the input is bound
    // for this item's collection, not for Source's.
    SetInput(item->Input());
    return;
  }
  TCollectionItem::Assign(Source);
}

// --- TSpectrumCollection ---------------------------------------------------

const classlib::TClassInfo& TSpectrumCollection::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSpectrumCollection>("TSpectrumCollection", TCollection::StaticClassInfo()).Build();
  return info;
}

TSpectrumCollection::TSpectrumCollection(classlib::TComponent* AOwner)
    : TCollection(TSpectrumItem::StaticClassInfo(), AOwner), FOwnerComponent(AOwner) {}

TSpectrumItem* TSpectrumCollection::Items(int Index) const {
  return static_cast<TSpectrumItem*>(TCollection::Items(Index));
}

TSpectrumItem* TSpectrumCollection::Add() { return static_cast<TSpectrumItem*>(TCollection::Add()); }

classlib::TCollectionItem* TSpectrumCollection::CreateItem() {
  // Same as the signal side, but SetNotify here does not reach existing items, so items made
  // before a SetNotify keep an older copy.
  auto* item = new TSpectrumItem(this);
  item->SetNotify(FNotify);
  return item;
}

// --- TSpectrumItem ---------------------------------------------------------

const classlib::TClassInfo& TSpectrumItem::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSpectrumItem>("TSpectrumItem", TCollectionItem::StaticClassInfo())
          .Property("Input", &TSpectrumItem::Input, &TSpectrumItem::SetInput)
          .TypeName("TSpectrum")
          .Build();
  return info;
}

TSpectrumItem::TSpectrumItem(classlib::TCollection* Collection) {
  if (dynamic_cast<TSpectrumCollection*>(Collection) == nullptr) numeric::RaiseError("Collection = nil!");
  SetCollection(Collection);
}

TSpectrumItem::~TSpectrumItem() {
  if (FInput != nullptr && Collection() != nullptr) FInput->ClearNotifyMethod(Collection());
}

void TSpectrumItem::SetInput(TSpectrum* Value) {
  auto* collection = static_cast<TSpectrumCollection*>(Collection());
  if (collection == nullptr || collection->Locked()) return;
  // true: the old input's binding is cleared and the new one is given the method even when the
  // collection's method is empty.
  Rebind(FInput, Value, collection, collection->Owner(), collection->Notify(), true);
}

void TSpectrumItem::Assign(const classlib::TPersistent& Source) {
  if (const auto* item = dynamic_cast<const TSpectrumItem*>(&Source)) {
    SetInput(item->Input());
    return;
  }
  TCollectionItem::Assign(Source);
}

}  // namespace sig
