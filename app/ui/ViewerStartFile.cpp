#include "app/ui/ViewerStartFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/start_file.h"

// The build tree and the sample the build writes into it; the build defines both for this file.
#ifndef ORRIMAP_BUILD_TREE
#define ORRIMAP_BUILD_TREE ""
#define ORRIMAP_BUILD_SAMPLE ""
#endif

namespace orrimap {

QString StartFileName() {
  const std::filesystem::path file =
      StartFile(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), ORRIMAP_BUILD_TREE,
                ORRIMAP_BUILD_SAMPLE);
  return QDir::toNativeSeparators(QFile::decodeName(file.c_str()));
}

QString StartFolder() { return QFileInfo(QDir::fromNativeSeparators(StartFileName())).absolutePath(); }

}  // namespace orrimap
