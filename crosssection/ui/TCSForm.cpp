#include "crosssection/ui/TCSForm.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "crosssection/cleaned_line.h"
#include "crosssection/ui/CrossSectionChart.h"
#include "crosssection/ui/step_pictures.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"
#include "gui/OrrimapApplication.h"
#include "gui/SpectrumDocument.h"
#include "gui/chart_pictures.h"
#include "gui/chart_style.h"
#include "gui/locale_decimal.h"
#include "moments/dataset_moments.h"
#include "moments/moment_text.h"

namespace orrimap {

namespace {
constexpr int kPanelHeight = 49;
constexpr int kRecNoFontPixels = 17;

QLineEdit* DisplayEdit(QWidget* parent, const char* name, int width) {
  auto* edit = new QLineEdit(QStringLiteral("1"), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);  // shows the plotted record; nothing reads what is typed here
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(width);
  return edit;
}

QToolButton* StepButton(QWidget* parent, const char* name, StepPictureKind kind, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(StepPicture(kind));
  button->setToolTip(hint);
  button->setFixedSize(22, 22);
  return button;
}

QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

const QColor kNoiseColor(0, 128, 0);
const QColor kRegionColor(255, 165, 0, 100);  // orange, the line seen through it
const QColor kRegionOutline(230, 110, 0);     // the echo's region outlined, a darker orange
const QColor kPeakColor(120, 120, 160, 45);   // the other peaks: a light grey-blue
const QColor kCleanedColor(220, 0, 0);        // the cleaned values: red, dashed, over the blue

// A shade across the plot's whole height, whatever the axis, beneath the spectrum's line.
QCPItemRect* Shade(QCustomPlot* chart, const QString& name, const QColor& fill, const QPen& outline) {
  auto* shade = new QCPItemRect(chart);
  shade->setObjectName(name);
  shade->setLayer(QStringLiteral("grid"));
  shade->setPen(outline);
  shade->setBrush(fill);
  shade->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
  shade->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
  shade->setVisible(false);
  return shade;
}

void PlaceShade(QCPItemRect* shade, const FrequencySpan& span) {
  shade->topLeft->setCoords(span.lower, 0.0);
  shade->bottomRight->setCoords(span.upper, 1.0);
  shade->setVisible(true);
}

// The chart owns the item and deletes it. It starts hidden because it has no level yet;
// SetLevelLine places it and shows it.
QCPItemStraightLine* LevelLine(QCustomPlot* chart, const char* name, Qt::PenStyle style) {
  auto* line = new QCPItemStraightLine(chart);
  line->setObjectName(QString::fromLatin1(name));
  line->setPen(QPen(kNoiseColor, 1, style));
  line->setVisible(false);
  return line;
}

QString ScalingTitle(bool logAxis) {
  return logAxis ? QStringLiteral("Log10 Spectrum") : QStringLiteral("Linear Spectrum");
}
}  // namespace

TCSForm::TCSForm(SpectrumDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(document), beep_([] { QApplication::beep(); }) {
  setObjectName(QStringLiteral("CSForm"));
  setWindowTitle(QStringLiteral("Cross Section"));
  resize(488, 353);

  BuildPanel();
  BuildChart();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(CSChart, 1);

  // Each handler is one command: a failure in it reaches the general failure report.
  const auto wire = [this](QAbstractButton* button, void (TCSForm::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, AsCommand(this, handler));
  };
  wire(PrevSetBtn, &TCSForm::PrevSetBtnClick);
  wire(NextSetBtn, &TCSForm::NextSetBtnClick);
  wire(PrevRecBtn, &TCSForm::PrevRecBtnClick);
  wire(NextRecBtn, &TCSForm::NextRecBtnClick);
  wire(ScalingBtn, &TCSForm::ScalingBtnClick);
  wire(CopyBtn, &TCSForm::CopyBtnClick);
  connect(&doc_, &SpectrumDocument::OptionsChanged, this,
          [this] { RunCommand([this] { OnOptionsChanged(); }); });
  connect(&doc_, &SpectrumDocument::MomentsChanged, this,
          [this] { RunCommand([this] { OnMomentsChanged(); }); });
  connect(&doc_, &SpectrumDocument::DataSetChanged, this,
          [this] { RunCommand([this] { OnDataSetChanged(); }); });
}

void TCSForm::BuildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFixedHeight(kPanelHeight);

  NSetLbl = PanelLabel(Panel1, "NSetLbl", QStringLiteral("NSET"));
  NSetsEdit = DisplayEdit(Panel1, "NSetsEdit", 28);
  PrevSetBtn =
      StepButton(Panel1, "PrevSetBtn", StepPictureKind::PrevSet, QStringLiteral("Previous data set"));
  NextSetBtn = StepButton(Panel1, "NextSetBtn", StepPictureKind::NextSet, QStringLiteral("Next data set"));
  NhtsLbl = PanelLabel(Panel1, "NhtsLbl", QStringLiteral("NHTS"));
  NhtsEdit = DisplayEdit(Panel1, "NhtsEdit", 28);
  Label1 = PanelLabel(Panel1, "Label1", QStringLiteral("RecNo"));
  RecNoEdit = DisplayEdit(Panel1, "RecNoEdit", 42);
  QFont large = RecNoEdit->font();
  large.setPixelSize(kRecNoFontPixels);
  RecNoEdit->setFont(large);
  PrevRecBtn =
      StepButton(Panel1, "PrevRecBtn", StepPictureKind::PrevRecord, QStringLiteral("Previous record"));
  NextRecBtn = StepButton(Panel1, "NextRecBtn", StepPictureKind::NextRecord, QStringLiteral("Next record"));
  Label2 = PanelLabel(Panel1, "Label2", QStringLiteral("Axis to:"));
  ScalingBtn = new QPushButton(Panel1);
  ScalingBtn->setObjectName(QStringLiteral("ScalingBtn"));
  CopyBtn = new QPushButton(QStringLiteral("Copy"), Panel1);
  CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
  for (QPushButton* button : {ScalingBtn, CopyBtn}) button->setFixedWidth(52);

  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(2);
  row->addWidget(NSetLbl);
  row->addWidget(NSetsEdit);
  row->addWidget(PrevSetBtn);
  row->addWidget(NextSetBtn);
  row->addSpacing(4);
  row->addWidget(NhtsLbl);
  row->addWidget(NhtsEdit);
  row->addSpacing(4);
  row->addWidget(Label1);
  row->addWidget(RecNoEdit);
  row->addWidget(PrevRecBtn);
  row->addWidget(NextRecBtn);
  row->addSpacing(4);
  row->addWidget(Label2);
  row->addWidget(ScalingBtn);
  row->addStretch(1);
  row->addWidget(CopyBtn);
}

void TCSForm::BuildChart() {
  CSChart = new CrossSectionChart(this);
  CSChart->setObjectName(QStringLiteral("CSChart"));
  CSChart->plotLayout()->insertRow(0);
  title_ = new QCPTextElement(CSChart, QString(), ChartTitleFont());
  title_->setTextColor(Qt::blue);
  CSChart->plotLayout()->addElement(0, 0, title_);
  CSChart->legend->setVisible(false);
  CSChart->yAxis->setBasePen(Qt::NoPen);
  CSChart->xAxis->setBasePen(Qt::NoPen);

  spectrum0 = CSChart->addGraph();
  spectrum0->setName(QStringLiteral("spectrum0"));
  spectrum0->setPen(QPen(Qt::blue));
  spectrum0->setLineStyle(QCPGraph::lsLine);
  spectrum0->setScatterStyle(QCPScatterStyle::ssNone);

  // Over the measured line: the cleaned values where the cleaning replaced points.
  cleaned_ = CSChart->addGraph();
  cleaned_->setName(QStringLiteral("cleaned"));
  cleaned_->setPen(QPen(kCleanedColor, 1, Qt::DashLine));
  cleaned_->setLineStyle(QCPGraph::lsLine);
  cleaned_->setScatterStyle(QCPScatterStyle::ssNone);
  replaced_ = CSChart->addGraph();
  replaced_->setName(QStringLiteral("replaced"));
  replaced_->setLineStyle(QCPGraph::lsNone);
  replaced_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, kCleanedColor, 4));

  noiseLevel_ = LevelLine(CSChart, "noiseLevel", Qt::SolidLine);
  noiseMax_ = LevelLine(CSChart, "noiseMax", Qt::DashLine);
  for (int i = 0; i < 2; ++i)
    signalRegion_[i] =
        Shade(CSChart, QStringLiteral("signalRegion%1").arg(i + 1), kRegionColor, QPen(kRegionOutline));
  momentsText_ = new QCPTextElement(CSChart, QString());
  momentsText_->setObjectName(QStringLiteral("momentsText"));
  momentsText_->setVisible(false);

  SetAxisScaling();  // linear until the first showing: LogAxis starts false
}

// The record has to be plotted again, not just redrawn: the stored points went through PlottedY
// for the old axis. A value of 0 is kept as 0 for the linear axis but must become 0.01 for the log
// one.
void TCSForm::ApplyAxisScaling() {
  SetAxisScaling();
  PlotRecord(static_cast<std::uint16_t>(doc_.CurrentRecord()));
}

// Sets the axis, the button's caption and the title from logAxis_ but does not replot. The
// constructor can therefore use it before there is any record to show.
void TCSForm::SetAxisScaling() {
  QCPAxis* axis = CSChart->yAxis;
  // The scale type first, before the minimum becomes 0.01. The value axis never follows the
  // data: its range is always the fixed one set below.
  if (logAxis_) {
    axis->setScaleType(QCPAxis::stLogarithmic);
    axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
  } else {
    axis->setScaleType(QCPAxis::stLinear);
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(0.1);
    // Without a scale strategy the step stays exactly 0.1 at any chart height, giving eleven ticks
    // from 0 to 1.
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    axis->setTicker(ticker);
  }
  // The maximum before the minimum, so the range is never upside down; switching the scale
  // type may have moved the lower bound (0..1 becomes 0.001..1), so both are set exactly.
  axis->setRangeUpper(kAxisMaximum);
  axis->setRangeLower(logAxis_ ? kLogAxisMinimum : kLinearAxisMinimum);
  // The caption names the scaling the button switches to.
  ScalingBtn->setText(logAxis_ ? QStringLiteral("Linear") : QStringLiteral("Log10"));
  title_->setText(ScalingTitle(logAxis_));
}

void TCSForm::PlotRecord(std::uint16_t r) {
  const SpectrumDataSet& ds = doc_.DataSet();
  spectrum0->data()->clear();
  const PlotCheck check = CheckPlottable(ds, r);
  if (check == PlotCheck::Ok) {
    const bool forceMin = doc_.Options().forceMinTo0;  // as the box stands now, Apply or not
    QVector<double> keys(kPointsPerRecord);
    QVector<double> values(kPointsPerRecord);
    for (int p = 1; p <= kPointsPerRecord; ++p) {
      keys[p - 1] = PointFrequency(p);
      values[p - 1] = PlottedY(CrossSectionValue(ds, r, p, forceMin), logAxis_);
    }
    spectrum0->setData(keys, values, true);
    spectrum0->rescaleKeyAxis();  // the measured points: the cleaned line may reach past the ends
    title_->setText(ScalingTitle(logAxis_));
  } else {
    title_->setText(QString::fromStdString(PlotCheckMessage(check, r, ds.NRec)));
  }
  // The fields name a record that exists, plotted or not.
  if (check == PlotCheck::Ok || check == PlotCheck::ZeroMaximum)
    ShowFields(FieldsOfRecord(r, ds.NHts));
  else
    ClearFields();
  ShowMoments(r, check == PlotCheck::Ok);
  CSChart->replot();
}

const DataSetMoments& TCSForm::Moments() const { return moments_ ? *moments_ : doc_.AllMoments(); }

void TCSForm::UseMoments(const DataSetMoments* moments) {
  moments_ = moments;
  if (isVisible()) PlotRecord(static_cast<std::uint16_t>(doc_.CurrentRecord()));
}

void TCSForm::ShowMoments(int r, bool plotted) {
  const DataSetMoments& all = Moments();
  const bool shown = plotted && doc_.Options().moments && r >= 1 && r <= all.RecordCount();
  const RecordMoments* m = shown ? &all.Record(r) : nullptr;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  SetLevelLine(noiseLevel_, m ? m->noiseLevel : kNone);
  SetLevelLine(noiseMax_, m ? m->noiseMax : kNone);
  // The echo's region: the record's own (the one region, with a single peak).
  const std::vector<FrequencySpan> region = m && m->leftPoint && m->rightPoint
                                                ? RegionSpans(*m->leftPoint, *m->rightPoint)
                                                : std::vector<FrequencySpan>{};
  for (std::size_t i = 0; i < 2; ++i) {
    signalRegion_[i]->setVisible(false);
    if (i < region.size()) PlaceShade(signalRegion_[i], region[i]);
  }
  ShowOtherPeaks(r, m != nullptr);
  ShowCleaned(r, m != nullptr);
  // The line of text takes a row below the title only while it is shown.
  if (m) {
    const std::string unit = doc_.PointUnit().empty() ? std::string(kPointsUnit) : doc_.PointUnit();
    momentsText_->setText(QString::fromStdString(MomentsLine(*m, LocaleDecimalSeparator(), unit)));
  }
  if ((m != nullptr) == momentsShown_) return;
  momentsShown_ = m != nullptr;
  QCPLayoutGrid* layout = CSChart->plotLayout();
  if (momentsShown_) {
    layout->insertRow(1);
    layout->addElement(1, 0, momentsText_);
  } else {
    layout->take(momentsText_);
    layout->simplify();
  }
  momentsText_->setVisible(momentsShown_);
}

void TCSForm::ShowOtherPeaks(int r, bool shown) {
  std::vector<FrequencySpan> spans;
  if (shown) {
    const DataSetMoments& all = Moments();
    const std::span<const PeakMoments> peaks = all.PeaksOf(r);
    for (std::size_t k = 0; k < peaks.size(); ++k) {
      if (static_cast<int>(k) == all.Record(r).echoPeak) continue;
      for (const FrequencySpan& s : RegionSpans(peaks[k].leftPoint, peaks[k].rightPoint)) spans.push_back(s);
    }
  }
  while (peakRegions_.size() < spans.size())
    peakRegions_.push_back(
        Shade(CSChart, QStringLiteral("peakRegion%1").arg(peakRegions_.size() + 1), kPeakColor, Qt::NoPen));
  for (std::size_t i = 0; i < peakRegions_.size(); ++i) {
    peakRegions_[i]->setVisible(false);
    if (i < spans.size()) PlaceShade(peakRegions_[i], spans[i]);
  }
}

void TCSForm::ShowCleaned(int r, bool shown) {
  cleaned_->data()->clear();
  replaced_->data()->clear();
  const CleanedRecord* cleaned = shown ? Moments().CleanedOf(r) : nullptr;
  if (cleaned == nullptr || cleaned->replaced.none()) return;
  const SpectrumDataSet& ds = doc_.DataSet();
  const bool forceMin = doc_.Options().forceMinTo0;
  const auto y = [&](int point) {
    return PlottedY(CrossSectionValueOf(ds, cleaned->values[static_cast<std::size_t>(point - 1)], forceMin),
                    logAxis_);
  };
  QVector<double> keys;
  QVector<double> values;
  for (const CleanedLinePoint& p : CleanedLinePoints(cleaned->replaced)) {
    keys.push_back(p.x);
    values.push_back(p.point == 0 ? std::numeric_limits<double>::quiet_NaN() : y(p.point));
  }
  cleaned_->setData(keys, values, true);  // x never decreases along the line
  keys.clear();
  values.clear();
  for (const int p : ReplacedPoints(cleaned->replaced)) {
    keys.push_back(PointFrequency(p));
    values.push_back(y(p));
  }
  replaced_->setData(keys, values, true);
}

void TCSForm::SetLevelLine(QCPItemStraightLine* line, double level) {
  const bool shown = !std::isnan(level);
  line->setVisible(shown);
  if (!shown) return;
  // The level takes the same subtraction, division and axis limits as the points, so it lines up
  // with the spectrum. Level 5 with MinVal 1 and MaxVal 10 lies at 0.5, or at 0.4 when the minimum
  // is subtracted.
  const double y = PlottedY(CrossSectionLevel(doc_.DataSet(), level, doc_.Options().forceMinTo0), logAxis_);
  // The item extends without end through its two points, so two different x values at the same
  // height make a level line across the whole plot.
  line->point1->setCoords(0.0, y);
  line->point2->setCoords(1.0, y);
}

void TCSForm::OnMomentsChanged() {
  // Drawn anew while shown; otherwise the next plot reads them.
  if (isVisible() && doc_.Options().moments) PlotRecord(static_cast<std::uint16_t>(doc_.CurrentRecord()));
}

void TCSForm::OnDataSetChanged() {
  // A followed file: the window watches the running observation, on the record it shows (the
  // document keeps it). With the moments shown, the moments' news, told just before, has drawn it.
  if (!isVisible() || !doc_.IsLoaded() || doc_.Origin() != LoadOrigin::kFollowed || doc_.Options().moments)
    return;
  PlotRecord(static_cast<std::uint16_t>(doc_.CurrentRecord()));
}

// A hidden window needs no update here, because FormShow plots afresh at the next showing.
void TCSForm::OnOptionsChanged() {
  // The moments come and go with the box at once; the rest of the options wait for the next plot.
  if (!isVisible() || doc_.Options().moments == momentsShown_) return;
  PlotRecord(static_cast<std::uint16_t>(doc_.CurrentRecord()));
}

void TCSForm::ShowFields(const CrossSectionFields& fields) {
  NSetsEdit->setText(QString::number(fields.set));
  NhtsEdit->setText(QString::number(fields.height));
  RecNoEdit->setText(QString::number(fields.record));
}

void TCSForm::ClearFields() {
  NSetsEdit->clear();
  NhtsEdit->clear();
  RecNoEdit->clear();
}

// Moves by one record or one data set. With NHts 5, NextSet from record 7 goes to record 12, and
// the fields then show set 3, height 2.
void TCSForm::Step(CrossSectionStep step) {
  const SpectrumDataSet& ds = doc_.DataSet();
  // Without loaded data there is no target whatever the current record is, so the step is refused
  // like one past either end.
  const auto target = ds.IsLoaded() ? StepTarget(step, doc_.CurrentRecord(), ds.NRec, ds.NHts) : std::nullopt;
  if (!target) {
    beep_();  // refused: the record, the plot and the fields stay as they are
    return;
  }
  // The document is updated before the plot, so later plots that start from CurrentRecord, such as
  // a change of scaling, stay on the new record.
  doc_.SetCurrentRecord(*target);
  PlotRecord(*target);
}

void TCSForm::ScalingBtnClick() {
  logAxis_ = !logAxis_;  // this window only: the map's scaling stays as it is
  ApplyAxisScaling();
}

// Copies the chart alone, without the button panel.
void TCSForm::CopyBtnClick() { CopyChartToClipboard(CSChart); }

// show() and hide() come through here as well. Only a change from hidden to shown is refused
// without data; hiding, or a call on a window already visible, goes straight to QWidget.
void TCSForm::setVisible(bool visible) {
  if (visible && !isVisible() && !doc_.IsLoaded()) {
    // After a failed load (or before any) there is no record to plot: stay hidden, and let
    // Show Cross Section work again.
    emit ShowingEnded();
    return;
  }
  QWidget::setVisible(visible);
}

void TCSForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous event comes from the window system, for example on restoring a minimised window.
  // Running FormShow then would throw away the scaling chosen with the button.
  if (!event->spontaneous()) RunCommand([this] { FormShow(); });  // not on un-minimising
}

// logAxis_ has to be set before ApplyAxisScaling, which reads it for the axis and the points. A
// scaling chosen with the button thus lasts only until the next showing.
void TCSForm::FormShow() {
  PlaceBesideMainWindow();
  logAxis_ = doc_.Options().logScale;  // every showing starts from the map's scaling
  ApplyAxisScaling();
}

void TCSForm::PlaceBesideMainWindow() {
  if (placed_ || parentWidget() == nullptr) return;
  placed_ = true;  // afterwards the window stays where the user put it
  const QRect mainFrame = parentWidget()->window()->frameGeometry();
  // QRect's right edge is the last column inside the frame, so one pixel more puts this window
  // directly beside it, level with its top.
  QPoint at = mainFrame.topRight() + QPoint(1, 0);
  if (const QScreen* screen = parentWidget()->screen()) {
    const QRect avail = screen->availableGeometry();
    // With a right edge of 1919 and a width of 488, x is at most 1431, so the window overlaps the
    // main one when there is no room beside it.
    at.setX(std::min(at.x(), avail.right() - width()));
    // The top limit is applied last and wins when the window is taller than the screen. With a top
    // of 0, a bottom of 299 and a height of 353, the inner minimum is -54 and y becomes 0, which
    // keeps the title bar within reach.
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() - height())));
  }
  move(at);
}

void TCSForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();  // hidden, not destroyed
}

// Closing emits the same signal as a showing refused in setVisible, so a listener handles both
// alike. A plain hide() does not emit it.
void TCSForm::FormClose() { emit ShowingEnded(); }

}  // namespace orrimap
