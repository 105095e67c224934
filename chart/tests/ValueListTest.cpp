// Covers chart/core/ValueList.cpp: ordered adds, checked access, growth, statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <vector>

#include "chart/core/KivConst.h"
#include "chart/core/ValueList.h"
#include "testing/TestSupport.h"

namespace chart {
namespace {

using orvel::testing::Raises;

// An owner that keeps two lists in step and records what it is told.
class TOwner : public IValueListOwner {
 public:
  // Filled through AddValueList when a list is built with this owner; the first test's two lists
  // leave a count of two.
  TChartValueLists Lists;
  // Every notification is kept in arrival order, so a test can check the last one or the whole
  // sequence.
  std::vector<std::pair<TValueEvent, int>> Events;
  int Changes = 0, SourceChanges = 0;

  void AddValueList(TChartValueList& list) override { Lists.Add(&list); }
  void ValueListNotify(TValueEvent e, int index) override { Events.emplace_back(e, index); }
  // Sorting one list must keep each point's values together, so every swap is applied to every
  // registered list, including the one being sorted.
  void SwapValueIndex(int a, int b) override {
    for (TChartValueList* l : Lists) l->SwapValues(a, b);
  }
  void ValueListChanged() override { ++Changes; }
  void ValueSourceChanged() override { ++SourceChanges; }
};

// Copies the values into a vector so EXPECT_EQ can compare and print them.
std::vector<double> ValuesOf(const TChartValueList& l) { return {l.Values().begin(), l.Values().end()}; }

TEST(ValueList, OrderedAddsKeepArrivalOrderOfEqualValues) {
  TOwner owner;
  auto* x = new TChartValueList(&owner, "X");
  x->SetOrder(loAscending);
  std::vector<int> indexes;
  // Trace: 3 goes to 0; 1 goes in front of it at 0; 2 falls between them at 1; the second 2 goes
  // after the first at 2. The indexes are 0, 0, 1, 2.
  for (double v : {3.0, 1.0, 2.0, 2.0}) indexes.push_back(x->AddChartValue(v));
  EXPECT_EQ(ValuesOf(*x), (std::vector<double>{1, 2, 2, 3}));
  EXPECT_EQ(indexes, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_TRUE(x->KnownInOrder());

  auto* d = new TChartValueList(&owner, "D");
  d->SetOrder(loDescending);
  EXPECT_EQ(d->AddChartValue(5), 0);
  EXPECT_EQ(d->AddChartValue(5), 1);  // equal to the last: appended
  // 7 is above both 5s, so in descending order it goes to the front at 0; 6 then falls between 7
  // and the 5s at 1.
  EXPECT_EQ(d->AddChartValue(7), 0);
  EXPECT_EQ(d->AddChartValue(6), 1);
  EXPECT_EQ(ValuesOf(*d), (std::vector<double>{7, 6, 5, 5}));
  EXPECT_EQ(d->CompareValueIndex(3, 0), 1);  // descending: a smaller value compares greater
  EXPECT_EQ(owner.Lists.Count(), 2);
}

TEST(ValueList, AccessOutsideTheListRaisesNamingIndexAndCount) {
  TChartValueList l(nullptr, "Y");
  // On an empty list, First reports index 0 and count 0.
  EXPECT_TRUE(Raises<ChartException>([&] { l.First(); }, "Value list Y: index 0 out of range (count 0)"));
  l.AddChartValue(1);
  l.AddChartValue(2);
  EXPECT_TRUE(Raises<ChartException>([&] { l.Value(2); }, "Value list Y: index 2 out of range (count 2)"));
  EXPECT_TRUE(Raises<ChartException>([&] { l.SetValue(-1, 0); }, "Value list Y: index -1 out of range (count 2)"));
  EXPECT_TRUE(Raises<ChartException>([&] { l.Exchange(0, 5); }, "Value list Y: index 5 out of range (count 2)"));
  EXPECT_TRUE(Raises<ChartException>([&] { l.Delete(2); }, "Value list Y: index 2 out of range (count 2)"));
  // An insert may use the index equal to the count to append, so 3 is the first rejected index at
  // count 2, and its message says "insert index".
  EXPECT_TRUE(Raises<ChartException>([&] { l.InsertChartValue(3, 0); },
                                     "Value list Y: insert index 3 out of range (count 2)"));
  EXPECT_EQ(ValuesOf(l), (std::vector<double>{1, 2}));  // nothing changed
  EXPECT_EQ(l.Last(), 2);
}

TEST(ValueList, StorageGrowsInThousandsAndClearReleasesIt) {
  TChartValueList l(nullptr, "Y");
  for (int i = 0; i < 1000; ++i) l.AddChartValue(i);
  EXPECT_EQ(l.Capacity(), 1000);
  l.AddChartValue(1000);  // the 1001st value grows the storage
  // 1.5 x 1000 = 1500, rounded up to the next thousand, gives 2000.
  EXPECT_EQ(l.Capacity(), 2000);
  for (int i = 0; i < 1000; ++i) l.AddChartValue(i);
  EXPECT_EQ(l.Capacity(), 3000);  // 1.5 x 2000
  for (int i = 0; i < 1000; ++i) l.AddChartValue(i);
  EXPECT_EQ(l.Capacity(), 5000);  // 1.5 x 3000 = 4500, rounded up to a thousand
  EXPECT_EQ(l.Capacity() % TChartValueList::GrowthStep, 0);
  l.ClearValues();
  // Clearing frees the storage, not just the count.
  EXPECT_EQ(l.Capacity(), 0);
  EXPECT_EQ(l.Count(), 0);
}

TEST(ValueList, StatisticsFollowChangesAndLeaveOutNonFiniteValues) {
  TOwner owner;
  auto* l = new TChartValueList(&owner, "Y");
  // An empty list gives zero for its extremes and totals rather than raising.
  EXPECT_EQ(l->MinValue(), 0);
  EXPECT_EQ(l->MaxValue(), 0);
  EXPECT_EQ(l->TotalABS(), 0);
  l->AddChartValue(-2);
  l->AddChartValue(5);
  EXPECT_EQ(l->MinValue(), -2);
  EXPECT_EQ(l->MaxValue(), 5);
  EXPECT_EQ(l->Total(), 3);
  EXPECT_EQ(l->TotalABS(), 7);
  EXPECT_EQ(l->Range(), 7);
  l->SetValue(0, 10);  // stale, recomputed on the next read
  // The -2 is gone: the minimum becomes 5, the maximum 10, and the total 10 + 5 = 15.
  EXPECT_EQ(l->MinValue(), 5);
  EXPECT_EQ(l->MaxValue(), 10);
  EXPECT_EQ(l->Total(), 15);
  // SetValue reports veModify with the changed index to the owner.
  EXPECT_EQ(owner.Events.back(), std::make_pair(veModify, 0));
  // The totals, read first after a change, and the range after them.
  l->SetValue(1, -4);
  // |10| + |-4| = 14.
  EXPECT_EQ(l->TotalABS(), 14);
  EXPECT_EQ(l->MinValue(), -4);
  EXPECT_EQ(l->MaxValue(), 10);

  TChartValueList n(nullptr, "N");
  n.AddChartValue(std::numeric_limits<double>::quiet_NaN());
  n.AddChartValue(4);
  n.AddChartValue(std::numeric_limits<double>::infinity());
  n.AddChartValue(-1);
  // NaN and infinity are left out: of 4 and -1 the minimum is -1, the maximum 4 and the total 3.
  EXPECT_EQ(n.MinValue(), -1);
  EXPECT_EQ(n.MaxValue(), 4);
  EXPECT_EQ(n.Total(), 3);
  // Long enough to be scanned several values at a time: the same extremes,
  // and of the two zeros the one that comes first.
  TChartValueList many(nullptr, "Many");
  // Each fifth value, from index 0, is NaN; all the others are +0.0.
  for (int i = 0; i < 37; ++i) many.AddChartValue(i % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.0);
  many.SetValue(13, -0.0);
  many.SetValue(11, 0.0);
  // The -infinity at 21 is left out, so the minimum stays zero rather than -infinity.
  many.SetValue(21, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(many.MinValue(), 0);
  // Index 1 is the first finite value and holds +0.0, so both extremes come back positive even
  // though index 13 holds -0.0.
  EXPECT_FALSE(std::signbit(many.MinValue()));
  EXPECT_FALSE(std::signbit(many.MaxValue()));
  many.SetValue(1, -0.0);
  many.SetValue(30, 7.5);
  // Index 1 now holds -0.0 and is still the first zero, so the minimum carries its sign.
  EXPECT_TRUE(std::signbit(many.MinValue()));
  EXPECT_EQ(many.MaxValue(), 7.5);

  TChartValueList none(nullptr, "None");
  none.AddChartValue(-std::numeric_limits<double>::infinity());
  none.AddChartValue(std::numeric_limits<double>::quiet_NaN());
  // With no finite value at all, the statistics fall back to zero.
  EXPECT_EQ(none.MinValue(), 0);
  EXPECT_EQ(none.MaxValue(), 0);
  EXPECT_EQ(none.TotalABS(), 0);
}

TEST(ValueList, SortSwapsThePointsOfEveryListThroughTheOwner) {
  TOwner owner;
  auto* x = new TChartValueList(&owner, "X");
  auto* y = new TChartValueList(&owner, "Y");
  for (double v : {3.0, 1.0, 2.0}) {
    // Inserting at Count appends, with no ordering, since both lists are still loNone.
    x->InsertChartValue(x->Count(), v);
    y->InsertChartValue(y->Count(), v * 10);
  }
  y->Sort();  // loNone: nothing
  EXPECT_EQ(ValuesOf(*x), (std::vector<double>{3, 1, 2}));
  x->SetOrder(loAscending);
  // Setting an order does not sort by itself; the list is not known to be in order until Sort
  // runs.
  EXPECT_FALSE(x->KnownInOrder());
  x->Sort();
  EXPECT_EQ(ValuesOf(*x), (std::vector<double>{1, 2, 3}));
  // y never sorted itself: its values moved with x's through the owner's SwapValueIndex, giving
  // 10, 20, 30.
  EXPECT_EQ(ValuesOf(*y), (std::vector<double>{10, 20, 30}));
  EXPECT_TRUE(x->KnownInOrder());
  x->SetValue(0, 9);
  // A direct SetValue clears the known order; here 9 in front of 2 and 3 breaks it anyway.
  EXPECT_FALSE(x->KnownInOrder());
}

TEST(ValueList, SearchGivesTheSameIndexSortedOrScanned) {
  TChartValueList l(nullptr, "X");
  l.SetOrder(loAscending);
  for (double v : {0.0, 1.0, 1.0, 2.0, 5.0}) l.AddChartValue(v);
  ASSERT_TRUE(l.KnownInOrder());
  const double probes[] = {-1, 0, 0.5, 1, 1.5, 5, 6};
  std::vector<int> sorted;
  // The results are taken while the order is known and compared again after it is lost, so the
  // sorted and scanned searches must agree.
  for (double p : probes) sorted.push_back(l.FirstAtOrAbove(p));
  l.WritableValues();  // a direct write: the order is no longer known
  ASSERT_FALSE(l.KnownInOrder());
  for (std::size_t i = 0; i < std::size(probes); ++i) EXPECT_EQ(l.FirstAtOrAbove(probes[i]), sorted[i]) << probes[i];
  // For 1 the first of the two 1s, at index 1, is found; for 6, above every value, the result is
  // the count, 5.
  EXPECT_EQ(sorted, (std::vector<int>{0, 0, 1, 1, 3, 4, 5}));
}

TEST(ValueList, EditingOperations) {
  TOwner owner;
  auto* l = new TChartValueList(&owner, "Y");
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) l->AddChartValue(v);
  // Removes 2 values starting at index 1, that is 2 and 3.
  l->DeleteRange(1, 2);
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{1, 4, 5}));
  l->DeleteRange(2, 100);  // clamped
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{1, 4}));
  EXPECT_EQ(l->Locate(4), 1);
  // Locate gives -1 when no value matches.
  EXPECT_EQ(l->Locate(7), -1);
  l->ShiftFirstToLast();
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{4, 1}));
  owner.Events.clear();
  l->FillSequence();
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{0, 1}));
  // FillSequence sets each value to its index and sends a single veModify at 0, not one event per
  // value.
  EXPECT_EQ(owner.Events, (std::vector<std::pair<TValueEvent, int>>{{veModify, 0}}));
  l->SetCount(4);
  // Growing with SetCount fills the new places with zeros.
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{0, 1, 0, 0}));
}

// Shared values are read in place; every change copies them into the list
// first and leaves the shared array as it was.
TEST(ValueList, SharedValuesAreReadInPlaceAndCopiedOnTheFirstChange) {
  struct TCase {
    const char* Change;
    std::function<void(TChartValueList&)> Apply;
    std::vector<double> After;
  };
  // The window holds 1, 2, 3, 4 in ascending order; for example AddChartValue(2.5) keeps that
  // order and lands at index 2.
  const std::vector<TCase> cases = {
      {"SetValue", [](TChartValueList& l) { l.SetValue(1, 9); }, {1, 9, 3, 4}},
      {"Exchange", [](TChartValueList& l) { l.Exchange(0, 3); }, {4, 2, 3, 1}},
      {"SwapValues", [](TChartValueList& l) { l.SwapValues(0, 1); }, {2, 1, 3, 4}},
      {"AddChartValue", [](TChartValueList& l) { l.AddChartValue(2.5); }, {1, 2, 2.5, 3, 4}},
      {"InsertChartValue", [](TChartValueList& l) { l.InsertChartValue(0, 7); }, {7, 1, 2, 3, 4}},
      {"DeleteRange", [](TChartValueList& l) { l.DeleteRange(0, 2); }, {3, 4}},
      {"FillSequence", [](TChartValueList& l) { l.FillSequence(); }, {0, 1, 2, 3}},
      {"ShiftFirstToLast", [](TChartValueList& l) { l.ShiftFirstToLast(); }, {2, 3, 4, 1}},
      {"WritableValues", [](TChartValueList& l) { l.WritableValues()[2] = -1; }, {1, 2, -1, 4}},
      {"SetCount", [](TChartValueList& l) { l.SetCount(6); }, {1, 2, 3, 4, 0, 0}},
      {"ClearValues", [](TChartValueList& l) { l.ClearValues(); }, {}},
  };
  for (const TCase& c : cases) {
    TOwner owner;
    auto* l = new TChartValueList(&owner, "X");
    l->SetOrder(loAscending);
    // A fresh array for each case, so one case's result cannot affect the next.
    auto shared = std::make_shared<std::vector<double>>(std::vector<double>{0, 1, 2, 3, 4, 5});
    // A window into the array: its values 1 .. 4.
    l->ShareValues(shared, shared->data() + 1, 4, true);
    EXPECT_TRUE(l->SharesValues());
    // No copy yet: the list reads straight from element 1 of the shared array.
    EXPECT_EQ(l->Values().data(), shared->data() + 1) << c.Change;
    // With true as the last argument, the list reports the shared values as being in order.
    EXPECT_TRUE(l->KnownInOrder());
    EXPECT_EQ(l->FirstAtOrAbove(2.5), 2);
    EXPECT_EQ(l->MaxValue(), 4);
    c.Apply(*l);
    EXPECT_FALSE(l->SharesValues()) << c.Change;
    EXPECT_EQ(ValuesOf(*l), c.After) << c.Change;
    // Whatever the change, the shared array still holds its six original values.
    EXPECT_EQ(*shared, (std::vector<double>{0, 1, 2, 3, 4, 5})) << c.Change;
  }
}

TEST(ValueList, SharedValuesLiveAsLongAsTheListReadsThem) {
  TOwner owner;
  auto* l = new TChartValueList(&owner, "X");
  {
    auto shared = std::make_shared<std::vector<double>>(std::vector<double>{3, 1, 2});
    l->ShareValues(shared, shared->data(), 3, false);
  }
  // The test's own pointer is gone once the block ends, yet the list still reads the values,
  // because its share keeps the array alive.
  EXPECT_EQ(ValuesOf(*l), (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(l->MinValue(), 1);
  // Null data with a count of -1 is rejected with ChartException.
  EXPECT_THROW(l->ShareValues(nullptr, nullptr, -1, false), ChartException);
}

TEST(ValueList, AssignCopiesSettingsNotValuesOrName) {
  TOwner owner;
  TChartValueList a(nullptr, "A");
  TChartValueList& b = *new TChartValueList(&owner, "B");
  a.SetOrder(loDescending);
  a.SetDateTime(true);
  a.SetValueSource("Close");
  a.AddChartValue(1);
  // Assign copies the order, the DateTime flag and the value source, but keeps b's own name and
  // its empty values.
  b.Assign(a);
  EXPECT_EQ(b.Name(), "B");
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.Order(), loDescending);
  EXPECT_TRUE(b.DateTime());
  EXPECT_EQ(b.ValueSource(), "Close");
  // Stored only when it differs from the flag the kind gave the list.
  const classlib::TPropInfo* p = TChartValueList::StaticClassInfo().FindProperty("DateTime");
  // DateTime is true here and differs from the flag the list started with; after
  // InitDateTime(true) the same value is no longer stored.
  EXPECT_TRUE(p->IsStored(b));
  b.InitDateTime(true);
  EXPECT_FALSE(p->IsStored(b));
}

}  // namespace
}  // namespace chart
