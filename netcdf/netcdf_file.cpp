/*
 * Writes a whole data set in one pass: schema, definitions, attributes, then each variable's
 * values. The overload taking a SpectrumDataSet wraps it in a DataSetContent and hands over to the
 * other, which does the writing.
 */
#include "netcdf/netcdf_file.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/spectrum_dataset.h"
#include "netcdf/netcdf_writer.h"

namespace orrimap {

void WriteNetcdf(const SpectrumDataSet& ds, const std::string& path, const Provenance& provenance,
                 const schema::SchemaSettings& settings) {
  WriteNetcdf(schema::DataSetContent(ds, settings.moments), path, provenance, settings);
}

void WriteNetcdf(const schema::DataSetContent& content, const std::string& path, const Provenance& provenance,
                 const schema::SchemaSettings& settings) {
  if (content.moments.options != settings.moments)
    throw std::invalid_argument("the moments were computed with other settings than the file's");
  const schema::DataSetSchema description = schema::DescribeDataSet(content.dataSet, provenance, settings);
  // Declared before the writer, so released after it: when something below throws, the writer's
  // destructor still closes the file within the turn.
  const std::lock_guard turn(LibraryTurn());
  NetcdfWriter nc(path);
  nc.DefineDimensions(description);
  std::vector<int> ids;
  // Ids are kept in the order of description.variables; the loop over values pairs them by index.
  for (const schema::Variable& v : description.variables) ids.push_back(nc.Define(v));
  for (const schema::Attribute& a : description.attributes) nc.Put(-1, a);
  nc.EndDefinitions();
  // One variable's values at a time: the largest, the spectra, is the only copy held.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const schema::Variable& v = description.variables[i];
    const std::vector<std::size_t> block = BlockOf(v, description);
    nc.Write(ids[i], CheckedValues(v, block, content), std::vector<std::size_t>(block.size(), 0), block);
  }
  // Closed explicitly because a failure here throws, while the destructor would drop it.
  nc.Close();
}

}  // namespace orrimap
