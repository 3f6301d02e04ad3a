#pragma once
// How the cells of the intensity map fall on the pixels of the plot area. The map is a grid:
// every record is a row, and every row holds the same points. Each cell is a rectangle of
// (2 x size + 1) pixels centred on its point, taller than the spacing of the rows and wider than
// the spacing of the points, so a pixel is often covered by several cells. It shows the row
// whose line is nearest to it and, of that row, the point whose column is nearest; of two
// equally near, the later (later row, later point). Each row thus shows as a band around its own
// line and each point as a column around its own, however large the cells. Pixels where no cell
// lies show none. Everything here is in whole pixels relative to the area's top-left pixel: the
// chart places each point and row in the pixel its coordinate falls in before calling.
//
// The layout made here is what the map's drawing and the look-up of the cell under the pointer
// go by (raster/index_raster.h), worked out once for the area, the axes and the cell size.
#include <span>
#include <vector>

#include "map/map_geometry.h"
#include "raster/index_raster.h"

namespace orrimap {

// For each of the `extent` pixels along one axis, the cell it shows (0-based, in the order of
// `centres`): of the cells whose span centre +- half covers it, the one whose centre is nearest,
// the later of two equally near; -1 where no cell reaches. Centres may lie anywhere (far off the
// area too) and in any order; half-sizes are never larger than 1e6 pixels.
std::vector<int> NearestCellOfEachPixel(std::span<const int> centres, int half, int extent);

// The layout of a grid whose point k is centred on column `columns[k]` and whose row r lies on
// line `lines[r]`, with cells of `size`, in an area of width x height pixels.
GridPixels LayOutGrid(std::span<const int> columns, std::span<const int> lines, CellSize size, int width,
                      int height);

}  // namespace orrimap
