#include "netcdf/netcdf_file.h"

#include <netcdf.h>

#include <array>
#include <ctime>
#include <mutex>
#include <numeric>
#include <vector>

#include "base/file_names.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"

namespace orrimap {
namespace {

std::mutex libraryTurn;

class NetcdfWriter {
 public:
  explicit NetcdfWriter(std::string path) : path_(std::move(path)) {
    Check(nc_create(path_.c_str(), NC_CLOBBER | NC_NETCDF4, &ncid_), "create");
  }
  ~NetcdfWriter() {
    if (ncid_ >= 0) nc_close(ncid_);
  }
  NetcdfWriter(const NetcdfWriter&) = delete;
  NetcdfWriter& operator=(const NetcdfWriter&) = delete;

  void Check(int status, const char* what) const {
    if (status != NC_NOERR)
      throw NetcdfError("Cannot write \"" + path_ + "\": " + what + ": " + nc_strerror(status));
  }
  int Dimension(const char* name, std::size_t length) {
    int id;
    Check(nc_def_dim(ncid_, name, length, &id), "define a dimension");
    return id;
  }
  int Variable(const char* name, nc_type type, std::vector<int> dims) {
    int id;
    Check(nc_def_var(ncid_, name, type, static_cast<int>(dims.size()), dims.data(), &id),
          "define a variable");
    return id;
  }
  void Text(int var, const char* name, const std::string& value) {
    Check(nc_put_att_text(ncid_, var, name, value.size(), value.c_str()), "write an attribute");
  }
  void Float(int var, const char* name, float value) {
    Check(nc_put_att_float(ncid_, var, name, NC_FLOAT, 1, &value), "write an attribute");
  }
  void Int(int var, const char* name, int value) {
    Check(nc_put_att_int(ncid_, var, name, NC_INT, 1, &value), "write an attribute");
  }
  int Id() const { return ncid_; }
  void Close() {
    const int status = nc_close(ncid_);
    ncid_ = -1;
    Check(status, "close");
  }

 private:
  std::string path_;
  int ncid_ = -1;
};

}  // namespace

void WriteNetcdf(const SpectrumDataSet& ds, const std::string& path, const NetcdfProvenance& provenance) {
  const std::lock_guard turn(libraryTurn);
  NetcdfWriter nc(path);
  const int setDim = nc.Dimension("set", ds.NSets);
  const int heightDim = nc.Dimension("height", ds.NHts);
  const int pointDim = nc.Dimension("point", kPointsPerRecord);

  const int setVar = nc.Variable("set", NC_INT, {setDim});
  nc.Text(setVar, "long_name", "data set");
  const int heightVar = nc.Variable("height", NC_INT, {heightDim});
  nc.Text(heightVar, "long_name", "height within the data set");
  const int pointVar = nc.Variable("point", NC_FLOAT, {pointDim});
  nc.Text(pointVar, "long_name", "frequency");
  const int spectrumVar = nc.Variable("spectrum", NC_FLOAT, {setDim, heightDim, pointDim});
  nc.Text(spectrumVar, "long_name", "spectrum");
  // Every value is written: no fill value, so no loaded value can be taken for a missing one.
  nc.Check(nc_def_var_fill(nc.Id(), spectrumVar, NC_NOFILL, nullptr), "define a variable");

  const std::string name(LastPartOf(ds.FileName));
  nc.Text(NC_GLOBAL, "Conventions", "CF-1.8");
  nc.Text(NC_GLOBAL, "title", "Spectra of " + name);
  nc.Text(NC_GLOBAL, "history", provenance.time + " " + provenance.program + " convert " + ds.FileName);
  nc.Text(NC_GLOBAL, "source",
          "spectrum file " + name + ", " + std::to_string(ds.NRec) + " records of " +
              std::to_string(kPointsPerRecord) + " points read by " + provenance.program);
  nc.Text(NC_GLOBAL, "source_file", ds.FileName);
  nc.Int(NC_GLOBAL, "NSETS", ds.NSets);
  nc.Int(NC_GLOBAL, "NHTS", ds.NHts);
  nc.Float(NC_GLOBAL, "minimum", ds.MinVal);
  nc.Float(NC_GLOBAL, "maximum", ds.MaxVal);
  if (ds.SecondMinVal != kNoSecondMin) nc.Float(NC_GLOBAL, "second_lowest", ds.SecondMinVal);
  nc.Check(nc_enddef(nc.Id()), "end the definitions");

  std::vector<int> sets(ds.NSets);
  std::iota(sets.begin(), sets.end(), 1);
  nc.Check(nc_put_var_int(nc.Id(), setVar, sets.data()), "write the data sets");
  std::vector<int> heights(ds.NHts);
  std::iota(heights.begin(), heights.end(), 1);
  nc.Check(nc_put_var_int(nc.Id(), heightVar, heights.data()), "write the heights");
  std::array<float, kPointsPerRecord> points;
  for (int p = 1; p <= kPointsPerRecord; ++p)
    points[static_cast<std::size_t>(p - 1)] = static_cast<float>(PointFrequency(p));
  nc.Check(nc_put_var_float(nc.Id(), pointVar, points.data()), "write the frequencies");
  // Record r is height ((r-1) mod NHTS)+1 of data set ((r-1) div NHTS)+1: the records in file
  // order are the variable in (set, height, point) order.
  nc.Check(nc_put_var_float(nc.Id(), spectrumVar, ds.Records()->data()), "write the spectra");
  nc.Close();
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace orrimap
