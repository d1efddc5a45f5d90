// The pictures of the main window: its icon and the six command buttons.
// They are painted in code so that they stay sharp at every size and need no
// files; all share one look, a small coloured list card like the one the
// workbench shows.
#pragma once

#include <QIcon>

namespace ButtonPictures {

QIcon WindowIcon();
// The window icon in a title bar's sizes only. X11 takes a window's icon in
// every size it offers, painted then: a window shows this one until its
// first frame is up, and then WindowIcon().
QIcon TitleBarIcon();
QIcon NewStyle();
QIcon ChangeStyle();
QIcon LoadStyle();
QIcon SaveStyle();
QIcon PrintList();
QIcon Help();

} // namespace ButtonPictures
