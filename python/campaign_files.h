#pragma once
// The files of a campaign as orrimap.open_campaign opens them: each checked as the load would
// refuse it without reading its values, and its time, before any is loaded.
#include <pybind11/pybind11.h>

namespace orrimap::python {

// _orrimap.campaign_times(paths, nsets, nhts, time): the times of the files (int64, the
// nanoseconds of datetime64[ns], UTC) by the rule `time` (CampaignTimeRule), in the order of
// `paths`. nsets and nhts as RequiredDimensions takes them, and refused as the load refuses them
// (LoadError, the viewer's message) before any file is looked at. Then file by file: a name
// without a time of the pattern is a ValueError naming the file; a file that the load would refuse
// by its size (none there, too large, an unexpected size, fewer records than nsets x nhts) a
// LoadError "PATH: the viewer's message"; a failure of the system an OSError. Opens each file but
// reads none of its values: a NaN is found when the file is loaded.
void BindCampaignFiles(pybind11::module_& m);

}  // namespace orrimap::python
