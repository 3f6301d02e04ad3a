#pragma once
// The cross-section window: the current record as a line over its 256 points, normalised to
// the maximum, on a linear or log10 axis; while the main window's "Moments" is ticked, the
// record's moments over it: the noise level and noise maximum as horizontal lines, each peak's
// region shaded (the echo's stronger and outlined), the points the cleaning replaced as a line of
// the cleaned values of their own, and a line of text with the moments. It follows the moments
// as the document tells of new ones. It steps to the neighbouring record or to the same height of
// the neighbouring data set, and copies its chart. While the newest file is followed, each file
// loaded shows in it at once, the same record of the new file; a load of the user's leaves an
// open window's plot as it was (but with the moments shown: the moments' news draws the new
// file's current record). It owns no data: it reads the document the windows share and changes
// only its current record.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "crosssection/cross_section.h"

class QCPGraph;
class QCPItemRect;
class QCPItemStraightLine;
class QCPTextElement;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orrimap {

class CrossSectionChart;
class SpectrumDocument;
struct DataSetMoments;

class TCSForm : public QWidget {
  Q_OBJECT
 public:
  // A window of its own beside the main window (its parent), hidden until shown.
  explicit TCSForm(SpectrumDocument& document, QWidget* parent = nullptr);

  // Replaces the plot with record r and updates the three fields.
  void PlotRecord(std::uint16_t r);
  // Vertical axis, button caption and chart title from LogAxis, then plots the current record.
  void ApplyAxisScaling();
  bool LogAxis() const { return logAxis_; }

  // The sound of a refused step, the system's alert by default; tests count it instead.
  void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }
  // The moments drawn: the document's (nullptr, the default), or these (which must outlive
  // their use here), as they would be for the document's data set. Plots the current record.
  void UseMoments(const DataSetMoments* moments);

  // With nothing loaded the window does not open (and says it has ended its showing).
  void setVisible(bool visible) override;

 signals:
  // The window was closed, or refused to open: Show Cross Section may be pressed again.
  void ShowingEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void PrevSetBtnClick() { Step(CrossSectionStep::PrevSet); }
  void NextSetBtnClick() { Step(CrossSectionStep::NextSet); }
  void PrevRecBtnClick() { Step(CrossSectionStep::PrevRecord); }
  void NextRecBtnClick() { Step(CrossSectionStep::NextRecord); }
  void ScalingBtnClick();
  void CopyBtnClick();

  // The axis, the button caption and the title from LogAxis, without plotting.
  void SetAxisScaling();
  void Step(CrossSectionStep step);
  void ShowFields(const CrossSectionFields& fields);
  // The moments of record r over its plot, or none (not plotted, or "Moments" not ticked).
  void ShowMoments(int r, bool plotted);
  void SetLevelLine(QCPItemStraightLine* line, double level);
  // The cleaned values over the points the cleaning replaced in record r; none without.
  void ShowCleaned(int r, bool shown);
  // The regions of record r's peaks but the echo's, lightly shaded; none without.
  void ShowOtherPeaks(int r, bool shown);
  const DataSetMoments& Moments() const;
  void OnOptionsChanged();
  void OnMomentsChanged();
  void OnDataSetChanged();
  void ClearFields();
  void BuildPanel();
  void BuildChart();
  void PlaceBesideMainWindow();

  SpectrumDocument& doc_;
  std::function<void()> beep_;
  bool logAxis_ = false;
  bool placed_ = false;

  QFrame* Panel1 = nullptr;
  QLabel* NSetLbl = nullptr;
  QLineEdit* NSetsEdit = nullptr;
  QToolButton* PrevSetBtn = nullptr;
  QToolButton* NextSetBtn = nullptr;
  QLabel* NhtsLbl = nullptr;
  QLineEdit* NhtsEdit = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* RecNoEdit = nullptr;
  QToolButton* PrevRecBtn = nullptr;
  QToolButton* NextRecBtn = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* ScalingBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  CrossSectionChart* CSChart = nullptr;
  QCPTextElement* title_ = nullptr;
  QCPGraph* spectrum0 = nullptr;
  // The moments: noise level and noise maximum, the echo's region (two pieces when it wraps
  // across the ends), the other peaks' regions (as many as needed, kept for the next record),
  // the cleaned values over the replaced points (the line and the points themselves), the line
  // of text below the title (in the chart's layout only while shown).
  QCPItemStraightLine* noiseLevel_ = nullptr;
  QCPItemStraightLine* noiseMax_ = nullptr;
  QCPItemRect* signalRegion_[2] = {nullptr, nullptr};
  std::vector<QCPItemRect*> peakRegions_;
  QCPGraph* cleaned_ = nullptr;
  QCPGraph* replaced_ = nullptr;
  QCPTextElement* momentsText_ = nullptr;
  bool momentsShown_ = false;
  const DataSetMoments* moments_ = nullptr;
};

}  // namespace orrimap
