#pragma once
// Numbers and switches as Python hands them over, each refused with a TypeError that names the
// argument when it is of another kind.
#include <pybind11/pybind11.h>

#include <string>

namespace orrimap::python {

// A whole number: what operator.index takes (an int, a numpy integer; not a float, not a text).
// A number outside the range of an int becomes the nearest one, which a range check then refuses.
int WholeNumberArgument(const pybind11::object& value, const char* name);

// A real number: what float() takes of a number (an int, a float, a numpy number; not a text).
double NumberArgument(const pybind11::object& value, const char* name);

// True or False (a Python or a numpy bool). Nothing else: a text such as "off" would be true.
bool SwitchArgument(const pybind11::object& value, const char* name);

// The value as Python shows it (repr), for a message that says what was given.
std::string ShownValue(const pybind11::handle& value);

}  // namespace orrimap::python
