#pragma once
// The pictures of the cross-section window's step buttons, drawn here: one triangle for a
// step of one record, two for a step of a whole data set.
#include <QIcon>

namespace orrimap {

enum class StepPictureKind { PrevRecord, NextRecord, PrevSet, NextSet };

QIcon StepPicture(StepPictureKind kind);

}  // namespace orrimap
