#pragma once
// convert --combine as orrimap-convert runs it: every file into one NetCDF file along time.
#include "cli/convert_options.h"
#include "schema/dataset_schema.h"
#include "schema/provenance.h"

namespace orrimap::cli {

// The schema's settings of convert's options: the moments, the spectra or not, the heights.
schema::SchemaSettings SchemaSettingsOf(const ConvertOptions& options);

// Writes every file of `options.batch` into the one file `options.out`, sorted by their times
// (equal times in the order given), through the safe writer: OUT appears only complete. Before
// OUT is made, each file is checked to hold NSets x NHts records by its size and to have a time
// by the rule; any that does not is named with the load's reason and nothing is written. The
// files are loaded and their moments computed on the batch's threads and written in order on
// this one, a few files ahead at most; the first file that fails to load leaves no OUT either.
// Returns 0, or 1 when nothing was written (the reasons printed).
int CombineFiles(const ConvertOptions& options, const Provenance& provenance);

}  // namespace orrimap::cli
