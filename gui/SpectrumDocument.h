#pragma once
// The spectrum data the windows share: the loaded data set, the record the cross-section looks
// at (the current record), the display options and the spectral moments of the records. The
// main window loads and changes it; the map, the cross-section window, the Campaign window and
// the export dialog read it and redraw on its signals, so that no window reaches into another.
#include <QObject>
#include <span>
#include <string>
#include <vector>

#include "data/display_options.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"

namespace orrimap {

class UserMessages;

// How a load came about: the user's (Load/Disp, the arrows, the recent files, a click in the
// Campaign window), or Follow newest's, loading the newest file of a running observation.
enum class LoadOrigin { kUser, kFollowed };

class SpectrumDocument : public QObject {
  Q_OBJECT
 public:
  explicit SpectrumDocument(QObject* parent = nullptr);

  const SpectrumDataSet& DataSet() const { return ds_; }
  bool IsLoaded() const { return ds_.IsLoaded(); }

  // Allocates NSets x NHts records for a load (the earlier records released first), not loaded
  // until the load fills them; refused as the data set refuses it, the data set then empty and
  // the current record 0.
  bool Allocate(int nsets, int nhts, UserMessages& messages);
  // Loads the file into the records just allocated (see LoadSpectrumFile). Afterwards the
  // current record is 1, but after a file that was not there, when it stays where it was
  // (brought within 1..NRec); a followed load keeps it too (brought within 1..NRec): the
  // windows watch the same record of each file of the observation.
  LoadResult Load(const LoadRequest& request, UserMessages& messages, LoadView* view = nullptr,
                  LoadOrigin origin = LoadOrigin::kUser);
  // How the records on hand came: kFollowed after a followed load, kUser after any other
  // (and after records allocated, released or adopted).
  LoadOrigin Origin() const { return origin_; }
  // Frees the records; what the load found stays.
  void Release();
  // Takes a data set loaded elsewhere; the current record becomes 1.
  void Adopt(SpectrumDataSet ds);

  // The record the cross-section window plots: 1..NRec once records are held, 0 before.
  int CurrentRecord() const { return curRec_; }
  // Sets it (a record within 1..NRec; anything else is ignored).
  void SetCurrentRecord(int record);

  // The options the map was last drawn with (colour set and scaling: set by a load and by
  // Apply), with "force min. to 0" as its box stands now, Apply or not: the cross-section
  // follows the box at once.
  const DisplayOptions& Options() const { return options_; }
  void SetOptions(const DisplayOptions& options);
  // Apply: the map is drawn anew with `options` (set as by SetOptions), even when they are those
  // in force (force min. to 0 reaches the map only so).
  void ApplyOptions(const DisplayOptions& options);
  void SetForceMinTo0(bool checked);
  // The "Moments" box: shown at once, Apply or not.
  void SetMomentsShown(bool checked);

  // The spectral moments of records 1..NRec (record r's at r - 1), empty while nothing is
  // loaded. Computed when first asked for after a load (or a change of the moment options),
  // then kept: the windows read them for every paint.
  std::span<const RecordMoments> Moments() const;
  // The same with every record's peaks and its cleaned values (what the noise and the moments
  // saw), computed with them.
  const DataSetMoments& AllMoments() const;
  // Record r's moments; none while nothing is loaded or outside 1..NRec.
  const RecordMoments* MomentsOf(int record) const;
  // How the moments are computed: the defaults of MomentOptions (one spectrum averaged, a region
  // of 3 points at the least, shift and width in points, every cleaning step on) unless set.
  const MomentOptions& GetMomentOptions() const { return momentOptions_; }
  void SetMomentOptions(const MomentOptions& options);
  // The unit of one point step ("m s-1"), in which the shift and the width are read; empty:
  // in points.
  const std::string& PointUnit() const { return pointUnit_; }
  void SetPointUnit(const std::string& unit);

 signals:
  // Records were allocated, loaded, released or adopted. MomentsChanged is told just before, the
  // document already as it is now: a window that draws the records with their moments draws
  // them here (Origin() tells how they came).
  void DataSetChanged();
  void CurrentRecordChanged(int record);
  void OptionsChanged(const DisplayOptions& options);
  // ApplyOptions: the map is to be drawn with Options().
  void OptionsApplied();
  // The moments are no longer those shown: records were allocated, loaded, released or adopted
  // (told just before DataSetChanged), or the moment options or the point unit changed. They are
  // computed anew when next asked for.
  void MomentsChanged();

 private:
  void SetCurRec(int record);
  void DataSetHasChanged();
  // After a load, however it ended: the current record names a record that exists (the first
  // after a file was read), and the windows are told.
  void SettleAfterLoad(const LoadResult& result, LoadOrigin origin);

  SpectrumDataSet ds_;
  int curRec_ = 0;
  LoadOrigin origin_ = LoadOrigin::kUser;
  DisplayOptions options_;
  MomentOptions momentOptions_;
  std::string pointUnit_;
  mutable DataSetMoments moments_;
  mutable bool momentsStale_ = true;
};

}  // namespace orrimap
