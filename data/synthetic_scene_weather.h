#pragma once
// The slow fields of a synthetic day (data/synthetic_scene.h): the noise level, the echo's top,
// strength, Doppler shift and width, and the episodes of radio interference, as smooth functions
// of the height and the hour. Drawn once per day from its seed; the records' own scatter around
// them is the generator's.
#include <array>
#include <cstdint>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {

class SceneWeather {
 public:
  explicit SceneWeather(std::uint64_t seed);

  // A stretch of the day with an interference line at `point`, `levelDb` over the noise. Hours
  // of the day, [start, end) within 0..24.
  struct Episode {
    double start = 0, end = 0;
    int point = 0;
    double levelDb = 0;
  };

  // `hours` are counted from the start of the scene (2027-01-01 00:00 UTC) and may run past 24:
  // every field repeats daily. `up` is the height's place in its profile, 0 at the first gate, 1
  // at the last.

  // The noise level N in dB over 100 (the receiver's units): the sky's daily swing of +-1 dB and
  // the gate's own offset of up to +-0.3 dB.
  double NoiseDb(int height, double hours) const;
  // The highest gate (1..nhts) with an echo: from about 0.45 nhts at night to 0.9 nhts in the
  // afternoon.
  int EchoTop(double hours, int nhts) const;
  // The echo's SNR at the first gate (12..20 dB, strongest in the afternoon); it falls linearly
  // to kEchoTopSnrDb at the echo top.
  double BottomSnrDb(double hours) const;
  static constexpr double kEchoTopSnrDb = -8.0;
  // The echo's Doppler shift in points (x = point - 128), not folded: the radial part of a wind
  // that strengthens and turns with height and veers through the day, with a low-level jet of
  // up to about 190 points near midnight, and a gravity wave in the vertical wind.
  double EchoShift(double up, double hours) const;
  // The echo's standard deviation in points, 2..6: wider higher up and in the afternoon.
  double EchoWidth(double up, double hours) const;
  // The interference episode at that time, nullptr outside them.
  const Episode* InterferenceAt(double hours) const;
  const std::vector<Episode>& Episodes() const { return episodes_; }

 private:
  std::array<double, kMaxHeights> gateDb_{};
  double topPhase_ = 0, wavePhase_ = 0, jetHour_ = 0, turn_ = 0;
  std::vector<Episode> episodes_;
};

}  // namespace orrimap
