// The pictures of the main window: its icon and the six command buttons.
// They are painted in code so that they stay sharp at every size and need no
// files; all share one look, a small coloured list card like the one the
// workbench shows.
#pragma once

#include <QIcon>

namespace ButtonPictures {

QIcon WindowIcon();
QIcon NewStyle();
QIcon ChangeStyle();
QIcon LoadStyle();
QIcon SaveStyle();
QIcon PrintList();
QIcon Help();

} // namespace ButtonPictures
