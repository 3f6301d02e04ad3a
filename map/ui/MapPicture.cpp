#include "map/ui/MapPicture.h"

#include <algorithm>
#include <stdexcept>

#include "data/spectrum_dataset.h"
#include "gui/chart_picture_file.h"
#include "gui/chart_pictures.h"
#include "map/intensity_scaling.h"
#include "map/map_geometry.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPlottable.h"

namespace orrimap {

namespace {
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
}  // namespace

MapPictureChart::MapPictureChart(int nsets, int nhts, const MapPictureOptions& options) {
  BuildPalette(palette_, static_cast<std::uint32_t>(options.display.colorSet));
  // The chart is never shown: give it its size and lay it out at once.
  chart_.resize(options.size);
  chart_.setViewport(QRect(QPoint(0, 0), options.size));
  MapPlottable& map = *chart_.Map();
  map.CreateRows(nsets * nhts);
  map.PlaceRowsOnGrid(MapCoordinatesFor(nhts));
  chart_.UndoZoom();
  // The cells sized from the plot area with the full view's axes, as on the screen.
  map.SizeCellsForFullView(chart_.LayOut());
}

MapPictureChart::MapPictureChart(const SpectrumDataSet& ds, const MapPictureOptions& options)
    : MapPictureChart(ds.NSets, ds.NHts, options) {
  SetCellColors(*chart_.Map(), ds, palette_, options.display);
  if (options.display.moments)
    SetMomentMarks(*chart_.Map(), ComputeDataSetMoments(ds, options.moments).records,
                   options.moments.pointStep);
}

MapPictureFrame::MapPictureFrame(int nsets, int nhts, const MapPictureOptions& options)
    : nsets_(nsets), nhts_(nhts), options_(options) {
  MapPictureChart picture(nsets, nhts, options);
  TMainChart& chart = picture.Chart();
  MapPlottable& map = *chart.Map();
  const QSize size = options.size;
  map.setVisible(false);
  frame_ = ChartImage(&chart, size);  // also lays the chart out at the picture's size
  // The cells as the map lays them out in its draw area, of that the part within the picture.
  const QRect drawArea = map.DrawArea();
  area_ = drawArea.intersected(QRect(QPoint(0, 0), size));
  layout_ = CroppedLayout(map.PixelLayout(drawArea, 1.0), area_.left() - drawArea.left(),
                          area_.top() - drawArea.top(), area_.width(), area_.height());
  marks_ = map.MarkGeometryOf(drawArea, 1.0);
  marks_.left = area_.left();
  for (int& line : marks_.rowLines) line -= area_.top() - drawArea.top();
  Palette palette{};
  BuildPalette(palette, static_cast<std::uint32_t>(options.display.colorSet));
  table_ = ArgbTableOf(palette);

  // What the chart draws over the cells: the picture with every cell black, and with every cell
  // white. A pixel that shows the cell's colour in both has nothing over it.
  map.setVisible(true);
  map.SetCellIndices(
      std::vector<std::uint8_t>(static_cast<std::size_t>(map.RowCount()) * MapPlottable::kPoints, 0));
  map.SetColorTable(Palette{MakeColor(0, 0, 0)});
  const QImage overBlack = ChartImage(&chart, size);
  map.SetColorTable(Palette{MakeColor(255, 255, 255)});
  const QImage overWhite = ChartImage(&chart, size);
  for (int y = area_.top(); y <= area_.bottom(); ++y) {
    const auto* black = reinterpret_cast<const std::uint32_t*>(overBlack.constScanLine(y));
    const auto* white = reinterpret_cast<const std::uint32_t*>(overWhite.constScanLine(y));
    for (int x = area_.left(); x <= area_.right(); ++x) {
      if (!CellAtPixel(layout_, x - area_.left(), y - area_.top())) continue;  // the frame shows
      if ((black[x] | 0xFF000000u) == kBlack && (white[x] | 0xFF000000u) == kWhite) continue;
      over_.push_back({x, y, black[x] | 0xFF000000u, white[x] | 0xFF000000u});
    }
  }
}

bool MapPictureFrame::Fits(int nsets, int nhts, const MapPictureOptions& options) const {
  return nsets == nsets_ && nhts == nhts_ && options.size == options_.size &&
         options.display.colorSet == options_.display.colorSet && options.moments == options_.moments;
}

namespace {
// What shows over a cell of colour `cell` where the chart drew `black` over a black cell and
// `white` over a white one: each channel as far from the first towards the second as the cell's
// channel lies from 0 towards 255 (what is drawn over blends with what lies beneath by its
// cover, the same for every colour beneath).
std::uint32_t OverCell(std::uint32_t black, std::uint32_t white, std::uint32_t cell) {
  if (black == white) return black;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int b = static_cast<int>((black >> shift) & 0xFF);
    const int w = static_cast<int>((white >> shift) & 0xFF);
    const int c = static_cast<int>((cell >> shift) & 0xFF);
    const int v = b + ((w - b) * c + (w >= b ? 127 : -127)) / 255;
    out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}
}  // namespace

class MapPictureFrame::Lines {
 public:
  Lines(const MapPictureFrame& frame, const std::vector<std::uint8_t>& indices,
        const std::vector<MarkSpan>& marks)
      : frame_(frame),
        colors_{indices, MapPlottable::kPoints, frame.table_},
        marks_(marks),
        scratch_(static_cast<std::size_t>(frame.frame_.width())) {}

  const std::uint32_t* Line(int y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(frame_.frame_.constScanLine(y));
    const QRect& area = frame_.area_;
    if (y < area.top() || y > area.bottom() || colors_.indices.empty()) return line;
    std::copy(line, line + scratch_.size(), scratch_.begin());
    RasterizeGridLine(scratch_.data() + area.left(), frame_.layout_, colors_, y - area.top(), true);
    RasterizeMarksLine(scratch_.data() + area.left(), frame_.layout_, marks_, y - area.top());
    // What is drawn over the cells, in the order the lines come (the pixels are kept line by line).
    const std::vector<OverPixel>& over = frame_.over_;
    while (next_ < over.size() && over[next_].y < y) ++next_;
    for (; next_ < over.size() && over[next_].y == y; ++next_) {
      std::uint32_t& at = scratch_[static_cast<std::size_t>(over[next_].x)];
      at = OverCell(over[next_].overBlack, over[next_].overWhite, at);
    }
    return scratch_.data();
  }

 private:
  const MapPictureFrame& frame_;
  NarrowCells colors_;
  const std::vector<MarkSpan>& marks_;
  std::vector<std::uint32_t> scratch_;
  std::size_t next_ = 0;
};

std::vector<MarkSpan> MapPictureFrame::MarksOf(const SpectrumDataSet& ds,
                                               const DisplayOptions& display) const {
  if (!display.moments) return {};
  return LayOutMarks(
      MarksOfRecords(ComputeDataSetMoments(ds, options_.moments).records, options_.moments.pointStep),
      marks_);
}

QImage MapPictureFrame::Draw(const SpectrumDataSet& ds, const DisplayOptions& display) const {
  if (ds.NSets != nsets_ || ds.NHts != nhts_) throw std::logic_error("a data set of another layout");
  const std::vector<std::uint8_t> indices = ComputePaletteIndices(ds, display);
  const std::vector<MarkSpan> marks = MarksOf(ds, display);
  QImage image(frame_.size(), frame_.format());
  Lines lines(*this, indices, marks);
  for (int y = 0; y < image.height(); ++y) {
    const std::uint32_t* line = lines.Line(y);
    std::copy(line, line + image.width(), reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  }
  return image;
}

void MapPictureFrame::SavePng(const SpectrumDataSet& ds, const DisplayOptions& display,
                              const std::string& fileName) const {
  if (ds.NSets != nsets_ || ds.NHts != nhts_) throw std::logic_error("a data set of another layout");
  const std::vector<std::uint8_t> indices = ComputePaletteIndices(ds, display);
  const std::vector<MarkSpan> marks = MarksOf(ds, display);
  Lines lines(*this, indices, marks);
  SavePngPicture(frame_.size(), QSize(frame_.dotsPerMeterX(), frame_.dotsPerMeterY()),
                 [&](int y) { return reinterpret_cast<const uchar*>(lines.Line(y)); }, fileName,
                 {ds.FileName});
}

void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options,
                      const std::string& fileName) {
  // One picture: the chart draws it directly (a frame pays off from the second picture on).
  MapPictureChart picture(ds, options);
  SaveChartPicture(&picture.Chart(), fileName, options.size, {ds.FileName});
}

}  // namespace orrimap
