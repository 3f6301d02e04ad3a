/*
 * Turns the settings Python gives into MomentOptions, and options back into a dict. A setting left
 * None keeps the default MomentOptions already holds; one that is given is converted first and
 * then checked for its range. A dict of settings is spread over MomentArguments by name and takes
 * the same checked path as arguments handed over one by one, so both ways refuse the same values.
 * Both dict conversions pair names and values by their position in kMomentSettingNames.
 */
#include "python/moment_arguments.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "data/spectrum_record.h"
#include "python/number_arguments.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

// A whole number of `low`..`high` into `target` when given; `range` says the range in the message.
void TakeWholeNumber(const py::object& value, const char* name, int low, int high, const std::string& range,
                     int& target) {
  if (value.is_none()) return;
  const int v = WholeNumberArgument(value, name);
  // The message shows the value as given because v may already be limited to an int:
  // clutter=10**12 arrives here as 2147483647 and is refused.
  if (v < low || v > high)
    throw py::value_error(std::string(name) + " must be " + range + ", not " + ShownValue(value));
  target = v;
}

void TakeSwitch(const py::object& value, const char* name, bool& target) {
  if (!value.is_none()) target = SwitchArgument(value, name);
}

// The names of the steps' arguments that are given.
std::string GivenSteps(const MomentArguments& a) {
  // averages, min_width and point_step are absent, so they may be given together with plain=True.
  // Only None counts as not given: interference=False is listed too.
  const std::pair<const py::object*, const char*> steps[] = {{&a.clutter, "clutter"},
                                                             {&a.interference, "interference"},
                                                             {&a.minNoisePoints, "min_noise_points"},
                                                             {&a.maxPeaks, "max_peaks"},
                                                             {&a.continuity, "continuity"}};
  std::string given;
  for (const auto& [value, name] : steps)
    if (!value->is_none()) given += (given.empty() ? "" : ", ") + std::string(name);
  return given;
}

}  // namespace

MomentOptions CheckedMomentOptions(const MomentArguments& a) {
  MomentOptions o;
  const int most = std::numeric_limits<int>::max();
  TakeWholeNumber(a.averages, "averages", 1, most, "1 or more", o.averages);
  TakeWholeNumber(a.minWidth, "min_width", 1, most, "1 or more", o.minWidth);
  if (!a.pointStep.is_none()) {
    o.pointStep = NumberArgument(a.pointStep, "point_step");
    // A NaN compares false with `<= 0` and would pass that test alone, hence isfinite.
    if (!std::isfinite(o.pointStep) || o.pointStep <= 0)
      throw py::value_error("point_step must be a finite number above 0, not " + ShownValue(a.pointStep));
  }
  TakeWholeNumber(a.clutter, "clutter", 0, kMostClutter, "from 0 (off) to " + std::to_string(kMostClutter),
                  o.clutter);
  TakeSwitch(a.interference, "interference", o.interference);
  TakeWholeNumber(a.minNoisePoints, "min_noise_points", 0, kPointsPerRecord,
                  "from 0 to " + std::to_string(kPointsPerRecord) + " (0 or 1: no minimum)",
                  o.minNoisePoints);
  TakeWholeNumber(a.maxPeaks, "max_peaks", 1, kMostPeaks, "from 1 to " + std::to_string(kMostPeaks),
                  o.maxPeaks);
  TakeSwitch(a.continuity, "continuity", o.continuity);
  bool plain = false;
  TakeSwitch(a.plain, "plain", plain);
  if (plain) {
    // The settings have been checked by now, so clutter=200 with plain=True is reported as out of
    // range, not as this conflict.
    if (const std::string given = GivenSteps(a); !given.empty())
      throw py::value_error("plain=True turns every cleaning step off and cannot be given with " + given);
    o = PlainMomentOptions(o);
  }
  return o;
}

MomentArguments MomentArgumentsFromDict(const py::dict& settings) {
  MomentArguments a;
  // Position ties a name to its field: "min_noise_points" is found at i = 5, which is
  // &a.minNoisePoints. A new setting must enter both lists at the same place, with plain kept
  // last.
  py::object* fields[] = {&a.averages,       &a.minWidth, &a.pointStep,  &a.clutter, &a.interference,
                          &a.minNoisePoints, &a.maxPeaks, &a.continuity, &a.plain};
  // The fields in the order of kMomentSettingNames, plain after them.
  for (const auto& [key, value] : settings) {
    const std::string name = py::str(key);
    std::size_t i = 0;
    while (i < kMomentSettingNames.size() && kMomentSettingNames[i] != name) ++i;
    // For "plain" the search runs off the end of the names, and that i = 8 is the index of its
    // field.
    if (i == kMomentSettingNames.size() && name != "plain")
      throw py::type_error("'" + name + "' is no setting of the moments");
    *fields[i] = py::reinterpret_borrow<py::object>(value);
  }
  return a;
}

py::dict MomentSettingsDict(const MomentOptions& o) {
  py::dict d;
  // Must stay in the order of kMomentSettingNames, as the loop pairs them by index.
  const py::object values[] = {py::int_(o.averages), py::int_(o.minWidth),      py::float_(o.pointStep),
                               py::int_(o.clutter),  py::bool_(o.interference), py::int_(o.minNoisePoints),
                               py::int_(o.maxPeaks), py::bool_(o.continuity)};
  for (std::size_t i = 0; i < kMomentSettingNames.size(); ++i)
    d[py::str(kMomentSettingNames[i].data(), kMomentSettingNames[i].size())] = values[i];
  return d;
}

void BindMomentSettings(py::module_& m) {
  m.def(
      "moment_settings",
      [](const py::dict& settings) {
        // Going through the options fills in the defaults, so {} and {"plain": False} give the
        // same dict.
        return MomentSettingsDict(CheckedMomentOptions(MomentArgumentsFromDict(settings)));
      },
      py::arg("settings"),
      "The settings {name: value} of the moments, checked, as MomentSettingsDict states them.");
}

}  // namespace orrimap::python
