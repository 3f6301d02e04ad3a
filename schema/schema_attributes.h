/*
 * Pairs a name with one value: text is moved in as it is, and a number becomes a vector of one
 * element whose type is the parameter's, so a float is kept as a float and not widened.
 */
#pragma once
// Attributes built from one value, for the schema's tables.
#include <cstdint>
#include <string>
#include <vector>

#include "schema/dataset_schema.h"

namespace orrimap::schema {

inline Attribute TextAttribute(std::string name, std::string text) {
  return {std::move(name), std::move(text)};
}
inline Attribute IntAttribute(std::string name, std::int32_t value) {
  return {std::move(name), Values(std::vector<std::int32_t>{value})};
}
inline Attribute FloatAttribute(std::string name, float value) {
  return {std::move(name), Values(std::vector<float>{value})};
}
inline Attribute DoubleAttribute(std::string name, double value) {
  return {std::move(name), Values(std::vector<double>{value})};
}

}  // namespace orrimap::schema
