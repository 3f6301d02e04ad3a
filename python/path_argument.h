#pragma once
// A file name handed over from Python (str, bytes or os.PathLike) as the bytes the logic opens:
// what os.fsencode makes of it, so that a name that is not UTF-8 reaches the file as it is.
#include <pybind11/pybind11.h>

#include <string>

namespace orrimap::python {

// Raises TypeError (as os.fsencode does) for anything that is not a name of a file, and
// ValueError ("embedded null byte", as open does) for a name holding a NUL: the system would
// end the name there and open another file.
std::string PathArgument(const pybind11::object& path);

// The name as Python shows it (os.fsdecode), for a message that names the file.
pybind11::str PathText(const std::string& path);

}  // namespace orrimap::python
