#pragma once
// The axis up the side of a section: the rows in physical units when the heights' start and
// step are known (the files carry none), else the record or height numbers.
#include <string>

#include "campaign/campaign_column.h"

namespace orrimap {

struct HeightAxis {
  double start = 1;  // the coordinate of the first row
  double step = 1;   // from one row to the next
  std::string unit;  // "km"; empty: numbers of rows
  bool operator==(const HeightAxis&) const = default;

  // The coordinate of row `row` (from 0).
  double At(int row) const { return start + step * row; }
};

// "record", "height" or "height (km)".
inline std::string HeightCaption(const CampaignRows& rows, const HeightAxis& axis) {
  if (rows.set == 0) return "record";
  return axis.unit.empty() ? std::string("height") : "height (" + axis.unit + ")";
}

}  // namespace orrimap
