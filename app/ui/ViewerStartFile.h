#pragma once
// The sample this viewer starts with (see app/start_file.h), found from the running executable:
// the installed sample, or the build's own when the viewer runs from its build tree.
#include <QString>

namespace orrimap {

// As the file name field shows it at start.
QString StartFileName();
// Where the file dialog starts until it has chosen a file: the start file's folder.
QString StartFolder();

}  // namespace orrimap
