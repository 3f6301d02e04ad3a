/*
 * Creates the main window's widgets, names them and arranges them in nested layouts. The window
 * builder passes one struct of pointers by reference through the top bar and command panel
 * builders, each of which fills in its own controls, and finally returns it by value. The pointers
 * own nothing: Qt's parent-child tree deletes the widgets, so they must not be used after the
 * window is gone. No signals are connected here; the controls only get their texts, start values
 * and sizes.
 */
#include "app/ui/MainFormControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/ui/SpinEdit.h"
#include "app/ui/StatusLine.h"
#include "app/ui/ViewerStartFile.h"
#include "gui/RadioGroup.h"
#include "map/ui/TMainChart.h"

namespace orrimap {

namespace {
// Returns the pointer it was given in its own type, so that a control can be created, named and
// assigned to its field in one expression. Without a hint the tooltip stays unset.
template <typename W>
W* Named(W* w, const char* name, const char* hint = nullptr) {
  w->setObjectName(QString::fromLatin1(name));
  if (hint) w->setToolTip(QString::fromUtf8(hint));
  return w;
}

QLabel* Label(const char* text, const char* name, QWidget* parent, const char* hint = nullptr) {
  return Named(new QLabel(QString::fromUtf8(text), parent), name, hint);
}

QPushButton* Button(const char* caption, const char* name, const char* hint, QWidget* parent) {
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name, hint);
}

// A read-only, disabled edit that only displays.
QLineEdit* Display(const char* text, const char* name, const char* hint, QWidget* parent) {
  auto* edit = Named(new QLineEdit(QString::fromUtf8(text), parent), name, hint);
  // Both settings concern the user only: code can still put values in with setText. Being disabled
  // also takes the field out of the tab order.
  edit->setReadOnly(true);
  edit->setEnabled(false);
  return edit;
}

// Fills the file name, file button, dimension and record count fields of the struct. The height is
// fixed, so a resized window changes only the bar's width, and the file name takes up that change.
QWidget* BuildTopBar(MainFormControls& c, QWidget* parent) {
  auto* bar = Named(new QWidget(parent), "TopPanel");
  bar->setFixedHeight(48);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(4);
  c.FNameEdit =
      Named(new QLineEdit(StartFileName(), bar), "FNameEdit", "Specify a data file name to be shown.");
  c.FileBtn = Named(new QToolButton(bar), "FileBtn", "Press to open a file dialog.");
  c.FileBtn->setIcon(bar->style()->standardIcon(QStyle::SP_DialogOpenButton));
  c.FileBtn->setAutoRaise(true);
  // Room for a dozen characters of the name, whatever the window's width.
  c.FNameEdit->setMinimumWidth(c.FNameEdit->fontMetrics().averageCharWidth() * 12 +
                               c.FNameEdit->minimumSizeHint().width());
  c.RecentBtn = Named(new QToolButton(bar), "RecentBtn", "Recent files, each with its NSET and NHTS.");
  c.RecentBtn->setArrowType(Qt::DownArrow);
  c.RecentBtn->setAutoRaise(true);
  // A click opens the button's menu at once instead of acting as an ordinary press. No menu is
  // attached here.
  c.RecentBtn->setPopupMode(QToolButton::InstantPopup);
  c.PrevFileBtn =
      Named(new QToolButton(bar), "PrevFileBtn", "Load the previous file in this folder. (PgUp, Alt+Left)");
  c.PrevFileBtn->setArrowType(Qt::LeftArrow);
  c.PrevFileBtn->setAutoRaise(true);
  c.NextFileBtn =
      Named(new QToolButton(bar), "NextFileBtn", "Load the next file in this folder. (PgDown, Alt+Right)");
  c.NextFileBtn->setArrowType(Qt::RightArrow);
  c.NextFileBtn->setAutoRaise(true);
  c.NSetsEdit = Named(new SpinEdit(1, 50, 15, bar), "NSetsEdit");
  c.NHtsEdit = Named(new SpinEdit(1, 50, 15, bar), "NHtsEdit");
  c.NRecEdit = Named(new QLineEdit(QStringLiteral("255"), bar), "NRecEdit", "# of heights(recs)=NSET*NHTS");
  c.NRecEdit->setFixedWidth(42);
  // The file name and its buttons close together, the narrow arrows taking little of its room.
  auto* name = new QHBoxLayout;
  name->setSpacing(0);
  name->addWidget(c.FNameEdit, 1);
  // This order is the one on screen, left to right, and differs from the order of creation, which
  // Qt's default tab order follows.
  for (QToolButton* b : {c.RecentBtn, c.FileBtn, c.PrevFileBtn, c.NextFileBtn}) name->addWidget(b);
  // The three arrow buttons shrink to 16 pixels; the file button is left out because its icon
  // needs its natural width.
  for (QToolButton* b : {c.RecentBtn, c.PrevFileBtn, c.NextFileBtn}) b->setFixedWidth(16);
  // The stretch of 1 gives the name group the spare width of the bar, and the stretch of 1 on the
  // edit inside the group passes it on to the file name.
  row->addLayout(name, 1);
  row->addWidget(Label("NSET", "NSetsLbl", bar, "Numbe of data sets in the file."));
  row->addWidget(c.NSetsEdit);
  row->addWidget(Label("NHTS", "NHtsLbl", bar, "Number of heights(records) in a data set"));
  row->addWidget(c.NHtsEdit);
  row->addWidget(Label("Records", "NRecLbl", bar));
  row->addWidget(c.NRecEdit);
  return bar;
}

// Fills the display option fields of the struct. The widgets have the group box as their parent
// from the start, while the two row layouts get their owner only when they are added to the
// column.
QGroupBox* BuildDisplayOptions(MainFormControls& c, QWidget* parent) {
  auto* group = Named(new QGroupBox(QStringLiteral("Display Options"), parent), "DisplayOptionsGroupBox");
  auto* col = new QVBoxLayout(group);
  col->setContentsMargins(2, 2, 2, 2);
  col->setSpacing(3);
  c.ForceMinTo0CheckBox = Named(new QCheckBox(QStringLiteral("force min. to 0"), group),
                                "ForceMinTo0CheckBox", "treat minimum data as zero");
  c.ForceMinTo0CheckBox->setChecked(true);
  c.MomentsCheckBox =
      Named(new QCheckBox(QStringLiteral("Moments"), group), "MomentsCheckBox",
            "Show the spectral moments: each record's Doppler shift and width on the map, the noise "
            "and the signal in the cross-section.");
  c.MomentSettingsBtn = Named(new QToolButton(group), "MomentSettingsBtn",
                              "Settings of the moments: averages, width, point step, cleaning steps.");
  c.MomentSettingsBtn->setText(QStringLiteral("..."));
  c.ScalingRadioGroup = Named(new RadioGroup(QStringLiteral("Map Scaling"),
                                             {QStringLiteral("Linear"), QStringLiteral("Log10")}, 2, group),
                              "ScalingRadioGroup");
  c.ScalingRadioGroup->SetItemIndex(0);
  // The radio group must already have its layout at this point, since layout() is used without a
  // null check.
  c.ScalingRadioGroup->layout()->setContentsMargins(2, 2, 2, 2);
  c.ColorSetSpinEdit = Named(new SpinEdit(1, 8, 8, group), "ColorSetSpinEdit", "Select Color Set");
  c.OptionApplyBtn = Button("Apply", "OptionApplyBtn", "Apply options and redraw.", group);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(Label("Color Set", "ColorSetLbl", group));
  colorRow->addWidget(c.ColorSetSpinEdit);
  auto* momentsRow = new QHBoxLayout;
  // The stretch lets the check box fill the row and keeps the small settings button at the right
  // edge.
  momentsRow->addWidget(c.MomentsCheckBox, 1);
  momentsRow->addWidget(c.MomentSettingsBtn);
  col->addWidget(c.ForceMinTo0CheckBox);
  col->addLayout(momentsRow);
  col->addWidget(c.ScalingRadioGroup);
  col->addLayout(colorRow);
  col->addWidget(c.OptionApplyBtn);
  return group;
}

// Creates the controls first and lays them out afterwards. Creation runs in the same top-to-bottom
// order as the column, so Qt's default tab order matches what is seen; a new control should be
// added at the same place in both parts.
QWidget* BuildCommandPanel(MainFormControls& c, QWidget* parent) {
  auto* panel = Named(new QWidget(parent), "CommandPanel");
  // With side margins of 4 pixels each, 160 leaves 152 for the controls, and a value row shares
  // that between its label, a gap of 2 and its edit.
  panel->setFixedWidth(160);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(4, 6, 4, 6);
  col->setSpacing(4);
  c.LoadBtn = Button("Load/Disp", "LoadBtn", "Press to load & show the data file.", panel);
  c.FollowNewestCheckBox =
      Named(new QCheckBox(QStringLiteral("Follow newest"), panel), "FollowNewestCheckBox",
            "Load the newest file of this folder as soon as it stops growing.");
  c.RecInFIleEdit = Display("", "RecInFIleEdit", "total # of records in data file", panel);
  c.minValEdt = Display("minValEdt", "minValEdt", nullptr, panel);
  c.maxValEdt = Display("maxValEdt", "maxValEdt", nullptr, panel);
  // One row each, so that the value fields are as wide as their labels allow.
  auto* values = new QVBoxLayout;
  values->setSpacing(2);
  // The array copies the edit pointers, so the three displays must have been created before it is
  // built.
  const std::pair<QLabel*, QLineEdit*> rows[] = {
      {Label("rec# in file=", "RecInFileLbl", panel), c.RecInFIleEdit},
      {Label("min=", "minValLbl", panel), c.minValEdt},
      {Label("max=", "maxValLbl", panel), c.maxValEdt}};
  for (const auto& [label, edit] : rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(label);
    row->addWidget(edit, 1);
    values->addLayout(row);
  }
  c.ShowCSBtn = Button("Show Cross Section", "ShowCSBtn", "Show Cross Section Window", panel);
  c.CampaignBtn =
      Button("Campaign", "CampaignBtn", "Time-height sections of this folder's files (Ctrl+T)", panel);
  c.CopyBtn = Button("Copy to ClipBoard", "CopyBtn", "Copy map as EMF", panel);
  c.PrintBtn = Button("Print", "PrintBtn", "Printout current map", panel);
  c.PrintSetupBtn = Button("Printer Setup", "PrintSetupBtn", "Printer setup dialog", panel);
  c.SaveAsciiBtn = Button("Save as ASCII", "SaveAsciiBtn", "Ascii save dialog", panel);
  c.DisplayOptionsGroupBox = BuildDisplayOptions(c, panel);
  c.AboutBtn = Button("About..", "AboutBtn", nullptr, panel);
  c.CloseBtn = Button("Close", "CloseBtn", "Exit the program", panel);
  col->addWidget(c.LoadBtn);
  col->addWidget(c.FollowNewestCheckBox);
  col->addLayout(values);
  // A braced list in a range-based for needs a single element type, hence the casts of the
  // different button and group box pointers to QWidget.
  for (QWidget* w : {static_cast<QWidget*>(c.ShowCSBtn), static_cast<QWidget*>(c.CampaignBtn),
                     static_cast<QWidget*>(c.CopyBtn), static_cast<QWidget*>(c.PrintBtn),
                     static_cast<QWidget*>(c.PrintSetupBtn), static_cast<QWidget*>(c.SaveAsciiBtn),
                     static_cast<QWidget*>(c.DisplayOptionsGroupBox)})
    col->addWidget(w);
  // The stretch absorbs the spare height, which keeps About and Close at the bottom of the panel.
  col->addStretch(1);
  col->addWidget(c.AboutBtn);
  col->addWidget(c.CloseBtn);
  return panel;
}
}  // namespace

// Both builders write into the same struct, so it is complete only at the end. Only the chart has
// a stretch down the left column, and the panel's width is fixed, so the chart takes all resizing:
// in a central area of 1000 by 700 it gets 1000 - 160 = 840 by 700 - 48 = 652.
MainFormControls BuildMainFormControls(QMainWindow* window, TMainChart* chart) {
  MainFormControls c;
  auto* central = new QWidget(window);
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  left->addWidget(BuildTopBar(c, central));
  // From here on the chart belongs to the central widget and is deleted with it, so the caller
  // must not delete it while the window still holds it.
  chart->setParent(central);
  c.MainChart = chart;
  left->addWidget(chart, 1);
  columns->addLayout(left, 1);
  columns->addWidget(BuildCommandPanel(c, central));
  // The window takes ownership of the central widget, and through it of everything built above;
  // setStatusBar does the same for the status line.
  window->setCentralWidget(central);
  c.StatusBar =
      Named(new StatusLine(QString::fromLatin1(main_form_texts::kStartStatus), window), "StatusBar");
  window->setStatusBar(c.StatusBar);
  return c;
}

}  // namespace orrimap
