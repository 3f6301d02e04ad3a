#pragma once
// The moments of each record as variables on (set, height): part of the data set's schema.
#include <vector>

#include "schema/dataset_schema.h"

namespace orrimap::schema {

// The moment variables, in their order, with the units the settings give.
std::vector<Variable> MomentVariables(const SchemaSettings& settings);

}  // namespace orrimap::schema
