#pragma once
// The settings of the moments as Python takes them, the same as orrimap-cli's moment options
// (cli/moment_options.h) under Python names: averages, min_width, point_step, and the cleaning
// steps clutter, interference, min_noise_points, max_peaks and continuity, each on by default
// (MomentOptions' defaults), and plain, every step off.
#include <pybind11/pybind11.h>

#include <array>
#include <string_view>

#include "moments/spectral_moments.h"

namespace orrimap::python {

// Each setting as given; None where it is not, which leaves MomentOptions' default.
struct MomentArguments {
  pybind11::object averages = pybind11::none();
  pybind11::object minWidth = pybind11::none();
  pybind11::object pointStep = pybind11::none();
  pybind11::object clutter = pybind11::none();
  pybind11::object interference = pybind11::none();
  pybind11::object minNoisePoints = pybind11::none();
  pybind11::object maxPeaks = pybind11::none();
  pybind11::object continuity = pybind11::none();
  pybind11::object plain = pybind11::none();
};

// The settings' Python names, in the order of MomentSettingsDict: the steps after the first three.
inline constexpr std::array<std::string_view, 8> kMomentSettingNames{
    "averages",     "min_width",        "point_step", "clutter",
    "interference", "min_noise_points", "max_peaks",  "continuity"};

// The options the arguments give, each checked as orrimap-cli checks it: averages and min_width
// whole numbers of 1 or more, point_step a finite number above 0, clutter 0..127 (0: off),
// min_noise_points 0..256, max_peaks 1..kMostPeaks, interference, continuity and plain True or
// False. A number out of its range is a ValueError naming the argument and the range, a value of
// another kind a TypeError; plain=True given with any step's argument is a ValueError, as the
// command line refuses --plain with a step's option (it would contradict it or be ignored).
MomentOptions CheckedMomentOptions(const MomentArguments& arguments);

// The arguments in a dict {name: value} (kMomentSettingNames and "plain"); a TypeError names any
// other key.
MomentArguments MomentArgumentsFromDict(const pybind11::dict& settings);

// The options as {name: value} under kMomentSettingNames (no plain: the steps say it), every
// setting stated: what MomentArgumentsFromDict turns into the same options again, whatever way
// they were given (a key for the settings of a computation).
pybind11::dict MomentSettingsDict(const MomentOptions& options);

// _orrimap.moment_settings(settings): MomentSettingsDict of the settings a dict gives, checked;
// the xarray backend's key of a file's computation.
void BindMomentSettings(pybind11::module_& m);

}  // namespace orrimap::python
