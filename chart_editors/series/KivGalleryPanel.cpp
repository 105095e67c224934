// The series gallery panel, its sample charts and the pop-up gallery of sub-styles.
//
// Tested by: chart_editors/tests/GalleryTest.cpp
#include "chart_editors/series/KivGalleryPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "chart/core/KivProcsRoutines.h"
#include "chart/functions/Functions.h"
#include "chart/series/LineSeries.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/UserDialogs.h"

namespace chart_editors {

using chart::TColor;

namespace {

constexpr TColor clNavyTitle = 0x800000;
constexpr TColor clGreyPen = 0x808080;
// The mark of the sub-gallery, and the square of the chart's corner a click on it opens.
constexpr int SubMarkSize = 12;

// The top of the pop-up gallery: a strip with an upward mark; a click on it closes the pop-up with OK.
class TSubGalleryTop : public QWidget {
 public:
  explicit TSubGalleryTop(QDialog& form) : QWidget(&form), FForm(form) {
    setObjectName("SubGalleryTop");
    // The strip's height is SubMarkSize; ShowSubGallery subtracts the same amount from the form
    // for the panel below it.
    setFixedHeight(SubMarkSize);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The paint box sits at (4, 2).
    const QPoint mark[3] = {{4 + 0, 2 + 8}, {4 + 4, 2 + 0}, {4 + 9, 2 + 8}};
    // An upward triangle with corners (4,10), (8,2) and (13,10).
    painter.drawPolygon(mark, 3);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Accepting this way calls no SubChosen, so the main chart keeps its sub-style. ShowSubGallery
    // still fires OnSubSelected for an accepted pop-up.
    if (event->button() == Qt::LeftButton) FForm.accept();
  }

 private:
  QDialog& FForm;
};

// A one-pixel raised frame just inside area: white top left, grey bottom right.
void DrawRaisedFrame(QPainter& painter, const QRect& area) {
  // QRect's right and bottom are width−1 and height−1, so all four lines fall on the widget's
  // outermost pixels.
  painter.setPen(Qt::white);
  painter.drawLine(area.topLeft(), area.topRight());
  painter.drawLine(area.topLeft(), area.bottomLeft());
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(area.topRight(), area.bottomRight());
  painter.drawLine(area.bottomLeft(), area.bottomRight());
}

// The function class of a series; nullptr for none.
const classlib::TClassInfo* FunctionClassOf(const chart::TChartSeries& series) {
  const chart::TKivFunction* function = series.FunctionType();
  return function != nullptr ? &function->ClassInfo() : nullptr;
}

}  // namespace

// --- the sample charts ---------------------------------------------------------

TGalleryChart::TGalleryChart(TChartGalleryPanel& panel) : FPanel(panel) {
  // Repainting stays off during setup and is turned back on at the end, so the many settings below
  // cause no repaint each.
  SetAutoRepaint(false);
  Legend()->SetVisible(false);
  LeftAxis()->SetLabels(false);
  BottomAxis()->SetLabels(false);
  Title()->Font()->SetColor(clNavyTitle);
  Zoom()->SetAnimated(true);
  chart::TView3DOptions& view = *View3DOptions();
  view.SetOrthogonal(false);
  view.SetZoom(90);
  view.SetPerspective(55);
  view.SetRotation(335);
  view.SetElevation(350);
  SetChart3DPercent(100);
  SetClipPoints(false);
  Frame()->SetVisible(false);
  SetBevelWidth(2);
  SetBevelOuter(chart::bvNone);
  for (chart::TChartWall* wall : {LeftWall(), BottomWall()}) {
    wall->SetColor(chart::clWhite);
    wall->SetSize(4);
    wall->Pen()->SetColor(clGreyPen);
  }
  // After every draw the chart paints the sub-gallery mark, if DrawSubGalleryMark allows it.
  OnAfterDraw = [this] { DrawSubGalleryMark(); };
  // The window is a child of the panel, which places it. The chart keeps the pointer and deletes
  // the window in its destructor.
  FWindow = new TGalleryChartWindow(*this, &panel);
  SetAutoRepaint(true);
}

TGalleryChart::~TGalleryChart() {
  // The window goes first: it shows this chart.
  delete FWindow;
}

// false greys the title, wall pens and axes; true only changes the cursor.
void TGalleryChart::SetChoosable(bool v) {
  FChoosable = v;
  FWindow->setCursor(v ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  if (v) return;
  Title()->Font()->SetColor(chart::clGray);
  for (chart::TChartWall* wall : {LeftWall(), BottomWall()}) wall->Pen()->SetColor(chart::clGray);
  for (chart::TChartAxis* axis : {LeftAxis(), BottomAxis()}) {
    axis->Axis()->SetColor(chart::clWhite);
    axis->Axis()->SetWidth(1);
  }
}

void TGalleryChart::DrawSubGalleryMark() {
  // Drawn only when the panel shows sub-galleries and this chart's gradient is visible. ApplyLook
  // makes the gradient visible only for the selected chart.
  if (!FPanel.DisplaySub() || !HasGradient() || !Gradient()->Visible()) return;
  chart::TCanvas3D& canvas = Canvas();
  canvas.Brush().SetStyle(chart::bsSolid);
  canvas.Brush().SetColor(chart::clBlack);
  canvas.Pen().SetStyle(chart::psClear);
  const std::int32_t h = Height();
  // A downward triangle with corners (4,h−8), (11,h−8) and (7,h−4), inside the SubMarkSize corner
  // that SelectChart tests.
  const chart::TPoint mark[3] = {{4, h - 8}, {11, h - 8}, {7, h - 4}};
  canvas.Polygon(mark);
}

TGalleryChartWindow::TGalleryChartWindow(TGalleryChart& chart, QWidget* parent)
    : chart::TKivPanelWidget(chart, parent), FChart(chart) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

// Returns the stored press and clears it, so one press is seen by at most one SelectChart.
std::optional<QPoint> TGalleryChartWindow::TakePress() { return std::exchange(FPress, std::nullopt); }

void TGalleryChartWindow::paintEvent(QPaintEvent* event) {
  chart::TKivPanelWidget::paintEvent(event);
  if (!FHot || !FChart.Choosable()) return;
  // A raised frame under the mouse.
  QPainter painter(this);
  DrawRaisedFrame(painter, rect());
}

void TGalleryChartWindow::mousePressEvent(QMouseEvent* event) {
  // Accepted so the press goes no further than this window.
  event->accept();
  if (event->button() != Qt::LeftButton || !FChart.Choosable()) return;
  // Kept for SelectChart, which reads it through TakePress to see whether the press hit the corner
  // mark.
  FPress = event->position().toPoint();
  ui::RunGuarded([&] { FChart.Panel().SelectChart(&FChart); });
}

void TGalleryChartWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !FChart.Choosable()) return;
  ui::RunGuarded([&] { FChart.Panel().ChooseChart(&FChart); });
}

void TGalleryChartWindow::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TGalleryChartWindow::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
// Ignored so the wheel reaches the parent.
void TGalleryChartWindow::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TGalleryChartWindow::keyPressEvent(QKeyEvent* event) {
  if (FChart.Panel().NoKeyForwarding) {
    // The pop-up's charts leave their keys to the pop-up.
    QWidget::keyPressEvent(event);
    return;
  }
  // Keys go to the panel's KeyDown, so arrows move the selection across charts.
  ui::RunGuarded([&] { FChart.Panel().KeyDown(event->key(), event->modifiers()); });
}

void TGalleryChartWindow::focusInEvent(QFocusEvent* event) {
  chart::TKivPanelWidget::focusInEvent(event);
  // Only a Ready chart is selected; Ready is set at the end of AddSampleChart, so focus during
  // building selects nothing.
  if (FChart.Choosable() && FChart.Ready()) ui::RunGuarded([&] { FChart.Panel().SelectChart(&FChart); });
}

void TGalleryChartWindow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // FHot decides whether paintEvent draws the raised frame.
  FHot = true;
  update();
}

void TGalleryChartWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  FHot = false;
  update();
}

// Linear search; -1 when the chart is not in the list.
int TChartList::IndexOf(const TGalleryChart* chart) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == chart) return i;
  return -1;
}

// --- the panel -------------------------------------------------------------------

TChartGalleryPanel::TChartGalleryPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("ChartGalleryPanel");
  setFocusPolicy(Qt::StrongFocus);
}

TChartGalleryPanel::~TChartGalleryPanel() {
  // The pop-up is deleted before the charts.
  delete FSubForm.data();
  ClearCharts();
}

void TChartGalleryPanel::SetNumRows(int v) {
  // Each setter recomputes the cell size and re-places every chart.
  FNumRows = v;
  CalcCells();
  for (int i = 0; i < FCharts.Count(); ++i) PlaceChart(*FCharts[i], i);
}

void TChartGalleryPanel::SetNumCols(int v) {
  FNumCols = v;
  CalcCells();
  for (int i = 0; i < FCharts.Count(); ++i) PlaceChart(*FCharts[i], i);
}

void TChartGalleryPanel::SetView3D(bool v) {
  // An unchanged value touches no chart.
  if (v == FView3D) return;
  FView3D = v;
  for (const auto& chart : FCharts) {
    PrepareView3D(*chart);
    SetMargins(*chart);
  }
}

void TChartGalleryPanel::CalcCells() {
  if (FNumRows >= 1 && FNumCols >= 1) {
    // Cells share the panel less Border(). For example, a height of 310, a Border() of 10 and 3
    // rows give (310−10)/3 = 100.
    FCellHeight = (height() - Border()) / FNumRows;
    FCellWidth = (width() - Border()) / FNumCols;
  } else {
    // Without rows or columns the cells have zero size.
    FCellHeight = FCellWidth = 0;
  }
}

void TChartGalleryPanel::PlaceChart(TGalleryChart& chart, int index) {
  if (FNumCols < 1) return;
  // Row-major order: with 4 columns, index 6 is column 2, row 1.
  const int col = index % FNumCols, row = index / FNumCols;
  // Clamped so a chart is never larger than the panel less the border, nor negative.
  const int w = std::max(0, std::min(FCellWidth, width() - Border()));
  const int h = std::max(0, std::min(FCellHeight, height() - Border()));
  chart.Window()->setGeometry(col * FCellWidth + Border(), row * FCellHeight + Border(), w, h);
  // The chart knows its size before its window is first shown.
  chart.SetBounds(w, h);
}

void TChartGalleryPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  CalcCells();
  for (int i = 0; i < FCharts.Count(); ++i) PlaceChart(*FCharts[i], i);
}

void TChartGalleryPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (!BevelOuter) return;
  DrawRaisedFrame(painter, rect());
}

void TChartGalleryPanel::ClearCharts() {
  // FSelected is cleared before the charts are freed, so it never points at a freed chart.
  FSelected = nullptr;
  FCharts.Clear();
}

TGalleryChart* TChartGalleryPanel::ChartAt(int col, int row) const {
  // The column must fit the grid. A row past the last chart fails the count check below: with 4
  // columns and 6 charts, (1,1) is index 5, while (2,1) is index 6 and gives nullptr.
  if (FNumCols < 1 || col < 0 || col >= FNumCols || row < 0) return nullptr;
  const int index = row * FNumCols + col;
  return index < FCharts.Count() ? FCharts[index] : nullptr;
}

void TChartGalleryPanel::CreateGalleryPage(const std::string& page) {
  std::vector<const chart::TKivSeriesType*> kinds;
  const chart::TKivSeriesTypes& types = chart::KivSeriesTypesList();
  for (int i = 0; i < types.Count(); ++i) {
    const chart::TKivSeriesType& t = types.Get(i);
    // FunctionsOnly chooses between function kinds and series kinds.
    if (t.GalleryPage == page && (t.FunctionClass != nullptr) == FunctionsOnly) kinds.push_back(&t);
  }
  const int n = static_cast<int>(kinds.size());
  // Rows grow to fit every kind; otherwise there are three. For example, 14 kinds over 4 columns
  // with 3 rows give (14−1)/4+1 = 4 rows.
  if (FNumCols >= 1 && n > FNumRows * FNumCols)
    FNumRows = (n - 1) / FNumCols + 1;
  else
    FNumRows = 3;
  // Cells are computed before any chart is added, since AddSampleChart places each chart at once.
  CalcCells();
  ClearCharts();
  for (const chart::TKivSeriesType* kind : kinds)
    AddSampleChart(kind->SeriesClass, kind->FunctionClass, std::max(1, kind->NumGallerySeries), kind->Description);
  // A chart whose first series has the changing series' class and no function starts selected.
  // Otherwise RefreshSelection picks the first choosable one.
  if (const chart::TChartSeries* changing = ChangingSeries())
    for (const auto& chart : FCharts) {
      const chart::TChartSeries& first = *chart->Series(0);
      if (&first.ClassInfo() == &changing->ClassInfo() && first.FunctionType() == nullptr) {
        FSelected = chart.get();
        break;
      }
    }
  RefreshSelection();
}

TGalleryChart& TChartGalleryPanel::AddSampleChart(const classlib::TClassInfo* seriesClass,
                                                  const classlib::TClassInfo* functionClass, int seriesCount,
                                                  const std::string& title) {
  // A function kind is drawn over line series.
  if (seriesClass == nullptr) seriesClass = &chart::TLineSeries::StaticClassInfo();
  const int index = FCharts.Count();
  FCharts.Add(std::make_unique<TGalleryChart>(*this));
  TGalleryChart& chart = *FCharts[index];
  chart.SetAutoRepaint(false);
  chart.Title()->SetText(chart::SplitTokens(title));
  // Names number the charts from 1 in order of creation.
  const std::string name = "KivGalleryChart" + std::to_string(index + 1);
  chart.SetName(name);
  chart.Window()->setObjectName(QString::fromStdString(name));
  // Placed before its series are made, so the chart already has its size.
  PlaceChart(chart, index);
  for (int i = 0; i < seriesCount; ++i) chart::CreateChartSeries(&chart, chart, *seriesClass, functionClass);
  const chart::TChartSeries* changing = ChangingSeries();
  // A chart is unchoosable only when CheckCompatible is on, a series is being changed, and the
  // sample's first series is not a valid source of it.
  chart.SetChoosable(!(CheckCompatible && changing != nullptr && !chart.Series(0)->IsValidSourceOf(*changing)));
  PrepareView3D(chart);
  for (chart::TChartSeries* s : chart.SeriesList()) {
    s->FillSampleValues(0);
    // Each series is prepared knowing whether its chart is choosable.
    s->PrepareForGallery(chart.Choosable());
  }
  SetMargins(chart);
  if (chart.AxisVisible() && chart.Series(0)->UseAxis()) {
    // Labels need room: only a gallery on the whole screen has it.
    const bool labels = window() != nullptr && window()->isMaximized();
    // Labels appear only when the axes are visible, the first series uses them, and the window is
    // maximized.
    chart.LeftAxis()->SetLabels(labels);
    chart.BottomAxis()->SetLabels(labels);
  }
  // Ready is set last, so focusInEvent selects only finished charts.
  chart.SetReady(true);
  chart.SetAutoRepaint(true);
  chart.Window()->show();
  return chart;
}

void TChartGalleryPanel::PrepareView3D(TGalleryChart& chart) {
  if (chart.SeriesCount() > 0) chart.Series(0)->SetChartView3D(FView3D);
}

void TChartGalleryPanel::SetMargins(TGalleryChart& chart) {
  // All four margins are 4 in 3D and 5 otherwise.
  const int margin = chart.View3D() ? 4 : 5;
  for (int i = 0; i < 4; ++i) chart.SetMargin(i, margin);
}

void TChartGalleryPanel::ApplyLook(TGalleryChart& chart, bool selected) {
  chart::TKivFont& font = *chart.Title()->Font();
  // The selected look has a gradient, rotation 345 and a bold black size-9 title. The plain look
  // restores the constructor's rotation of 335 and colours the title by choosability.
  if (selected) {
    chart::TKivGradient& g = *chart.Gradient();
    g.SetVisible(true);
    g.SetDirection(chart::gdFromTopLeft);
    g.SetStartColor(0xC0C0C0);
    g.SetEndColor(chart::clWhite);
    chart.View3DOptions()->SetRotation(345);
    font.SetStyle(chart::FontStyleBit(chart::fsBold));
    font.SetColor(chart::clBlack);
    font.SetSize(9);
    chart.SetBevelOuter(chart::bvRaised);
  } else {
    // The gradient is only touched when the chart already has one.
    if (chart.HasGradient()) chart.Gradient()->SetVisible(false);
    chart.SetBevelOuter(chart::bvNone);
    font.SetStyle(0);
    font.SetColor(chart.Choosable() ? clNavyTitle : chart::clGray);
    font.SetSize(chart::KivDefaultFontSize());
    chart.View3DOptions()->SetRotation(335);
  }
  // 3D is re-applied after the rotation change.
  PrepareView3D(chart);
}

void TChartGalleryPanel::RefreshSelection() {
  // An existing FSelected is kept; otherwise the first choosable chart is chosen. With none,
  // nothing is highlighted and OnChangeChart is not called.
  if (FSelected == nullptr)
    for (const auto& chart : FCharts)
      if (chart->Choosable()) {
        FSelected = chart.get();
        break;
      }
  for (const auto& chart : FCharts)
    if (chart.get() != FSelected) ApplyLook(*chart, false);
  if (FSelected == nullptr) return;
  ApplyLook(*FSelected, true);
  if (OnChangeChart) OnChangeChart();
}

bool TChartGalleryPanel::GetSelected(const classlib::TClassInfo*& seriesClass,
                                     const classlib::TClassInfo*& functionClass, int& subIndex) const {
  // The outputs are written only when true is returned.
  if (FSelected == nullptr || FSelected->SeriesCount() == 0) return false;
  const chart::TChartSeries& first = *FSelected->Series(0);
  seriesClass = &first.ClassInfo();
  functionClass = FunctionClassOf(first);
  // Tag holds the sub-style index SubChosen stored; 0 is the plain style.
  subIndex = FSelected->Tag;
  return true;
}

void TChartGalleryPanel::SelectChart(TGalleryChart* chart) {
  if (chart == nullptr || !chart->Choosable()) return;
  // The press is taken even when the selection is unchanged, so a stale press never opens the
  // pop-up later.
  const std::optional<QPoint> press = chart->Window()->TakePress();
  if (chart != FSelected) {
    FSelected = chart;
    RefreshSelection();
  }
  // Only a press in the bottom-left SubMarkSize square opens the pop-up. With a height of 100,
  // (5,92) opens it and (5,87) does not.
  if (FDisplaySub && press && press->x() < SubMarkSize && press->y() >= chart->Window()->height() - SubMarkSize)
    ShowSubGallery();
}

void TChartGalleryPanel::ChooseChart(TGalleryChart* chart) {
  if (chart == nullptr || !chart->Choosable()) return;
  if (chart != FSelected) {
    FSelected = chart;
    RefreshSelection();
  }
  // A double click selects the chart, then reports the choice.
  if (OnSelectedChart) OnSelectedChart();
}

void TChartGalleryPanel::keyPressEvent(QKeyEvent* event) {
  // Only arrow keys and Enter are handled here; the rest go to QWidget.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: ui::RunGuarded([&] { KeyDown(event->key(), event->modifiers()); }); break;
    default: QWidget::keyPressEvent(event); break;
  }
}

void TChartGalleryPanel::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Alt+Down opens the pop-up instead of moving down.
  if (key == Qt::Key_Down && (modifiers & Qt::AltModifier) != 0) {
    if (FDisplaySub) ShowSubGallery();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (FSelected != nullptr && OnSelectedChart) OnSelectedChart();
    return;
  }
  const int index = FCharts.IndexOf(FSelected);
  if (index < 0 || FNumCols < 1) return;
  // Moves may leave the grid; ChartAt then gives nullptr and the selection stays. Left from column
  // 0 gives column −1.
  int col = index % FNumCols, row = index / FNumCols;
  switch (key) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default: return;
  }
  TGalleryChart* next = ChartAt(col, row);
  // A move onto an unchoosable chart does nothing; it does not skip past it.
  if (next == nullptr || !next->Choosable()) return;
  FSelected = next;
  RefreshSelection();
  // Focus follows the selection only when the panel or one of its children already had focus.
  if (hasFocus() || (QApplication::focusWidget() != nullptr && isAncestorOf(QApplication::focusWidget())))
    next->Window()->setFocus();
}

// --- the pop-up gallery --------------------------------------------------------------

void TChartGalleryPanel::ShowSubGallery() {
  if (FSelected == nullptr) return;
  // Any earlier pop-up is deleted first.
  delete FSubForm.data();
  TGalleryChart& main = *FSelected;
  // The main chart looks unselected while the pop-up is open; the final RefreshSelection restores
  // it.
  ApplyLook(main, false);
  const chart::TChartSeries& first = *main.Series(0);
  const classlib::TClassInfo& seriesClass = first.ClassInfo();
  const classlib::TClassInfo* functionClass = FunctionClassOf(first);

  auto* form = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
  form->setObjectName("SubGallery");
  FSubForm = form;
  auto* top = new TSubGalleryTop(*form);
  auto* sub = new TChartGalleryPanel(form);
  sub->setObjectName("SubGalleryPanel");
  FSubPanel = sub;
  // The pop-up's panel shows no corner mark, keeps its keys, and copies the 3D setting and column
  // count.
  sub->SetDisplaySub(false);
  sub->NoKeyForwarding = true;
  sub->FView3D = FView3D;
  sub->FNumCols = FNumCols;
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(sub, 1);

  // One chart for each sub-style the kind names.
  std::vector<std::string> names;
  {
    // A throwaway series of the class lists the sub-style names and is freed at the end of the
    // block. An object that is not a series yields no names.
    std::unique_ptr<classlib::TPersistent> made(seriesClass.Create(nullptr));
    if (auto* kind = dynamic_cast<chart::TChartSeries*>(made.get()))
      kind->ListSubStyles([&names](const std::string& name) { names.push_back(name); });
  }
  // Rows are the name count over the columns rounded up, at least 1: 7 names over 4 columns give 2
  // rows.
  const int rows = FNumCols >= 1 ? std::max(1, (static_cast<int>(names.size()) + FNumCols - 1) / FNumCols) : 1;
  sub->FNumRows = rows;
  // The form is as tall as the main panel's cell height times the rows, plus 8. The panel gets
  // that minus the top strip.
  form->resize(width(), FCellHeight * rows + 8);
  sub->resize(width(), form->height() - SubMarkSize);
  sub->CalcCells();
  for (std::size_t i = 0; i < names.size(); ++i) {
    TGalleryChart& chart = sub->AddSampleChart(&seriesClass, functionClass, main.SeriesCount(), names[i]);
    // Chart i shows sub-style i.
    for (chart::TChartSeries* s : chart.SeriesList()) s->ApplySubStyle(static_cast<int>(i));
  }
  sub->RefreshSelection();
  // main is captured by reference; the closure is only run while the modal pop-up is up.
  sub->OnSelectedChart = [this, form, sub, &main] {
    SubChosen(*sub, main);
    form->accept();
  };

  // Just below the chart's bottom left corner, kept on the screen.
  QPoint at = main.Window()->mapToGlobal(QPoint(0, main.Window()->height()));
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Past the screen's right or bottom edge, the form moves left or up by its own size plus 2,
    // then is clamped to the top-left of the available area.
    if (at.x() + form->width() > area.right()) at.rx() -= form->width() + 2;
    if (at.y() + form->height() > area.bottom()) at.ry() -= form->height() + 2;
    at.rx() = std::max(at.x(), area.left());
    at.ry() = std::max(at.y(), area.top());
  }
  form->move(at);
  sub->setFocus();
  const int result = ui::ShowModal(*form);
  // Once the modal loop returns, the sub-panel is dropped and the form deleted.
  FSubPanel = nullptr;
  delete form;
  // Only an accepted pop-up fires OnSubSelected: a choice in it, or a click on its top strip.
  if (result == QDialog::Accepted && OnSubSelected) OnSubSelected();
  RefreshSelection();
}

void TChartGalleryPanel::SubChosen(TChartGalleryPanel& sub, TGalleryChart& main) {
  const int index = sub.FCharts.IndexOf(sub.FSelected);
  if (index < 0) return;
  main.Tag = index;
  // Sub-style 0 rebuilds plain series instead of applying a style.
  if (index == 0) {
    RebuildPlain(main);
    return;
  }
  for (chart::TChartSeries* s : main.SeriesList()) s->ApplySubStyle(index);
}

void TChartGalleryPanel::RebuildPlain(TGalleryChart& chart) {
  const chart::TChartSeries& first = *chart.Series(0);
  const classlib::TClassInfo& seriesClass = first.ClassInfo();
  const classlib::TClassInfo* functionClass = FunctionClassOf(first);
  const int count = chart.SeriesCount();
  // The same number of series is recreated with the same series and function classes, then
  // refilled and prepared as in AddSampleChart.
  chart.FreeAllSeries();
  for (int i = 0; i < count; ++i) chart::CreateChartSeries(&chart, chart, seriesClass, functionClass);
  PrepareView3D(chart);
  for (chart::TChartSeries* s : chart.SeriesList()) {
    s->FillSampleValues(0);
    s->PrepareForGallery(chart.Choosable());
  }
}

}  // namespace chart_editors
