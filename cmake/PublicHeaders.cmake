# The component's public headers: the only ones installed, the ones the API
# reference documents and the ones the package test compiles alone. A header
# becomes public by being named here, never by lying in a folder: the
# internals beside them (InputState.h, KeyCodes.h, TabbedText.h, WheelHook.h,
# Colors.h, RowFileWorkers.h, the test hooks of StyleTesting.h) stay out.
#
# Paths are relative to the source tree and install as
# include/colorlist/<path>; cmake/public/ holds the headers installed at
# include/colorlist/ itself.
include_guard(GLOBAL)

set(COLORLIST_PUBLIC_HEADERS
  engine/KXGRID.h
  engine/Drawing.h
  engine/Highlight.h
  engine/HitTest.h
  engine/Numbers.h
  engine/Printing.h
  engine/Rounding.h
  engine/Rows.h
  engine/RowSource.h
  engine/ShownText.h
  engine/Style.h
  engine/Surface.h
  engine/Wheel.h
  control/ColorList.h
  control/RowSource.h
  files/Cp1251.h
  files/Encoding.h
  files/RowFile.h
  files/StyleFile.h
  files/StyleReport.h
  files/Utf8.h
  platform/ListFont.h
  platform/PagePrinter.h
  platform/PrintError.h
  platform/PictureBox.h
  platform/VScrollBar.h
  widget/ColorListWidget.h
  widget/ListAccessibility.h
  widget/StyleDefinition.h)

set(COLORLIST_TOP_PUBLIC_HEADERS
  ColorListWidget.h)

# The include names of all of them, as a client writes them
# (colorlist/engine/Style.h, colorlist/ColorListWidget.h).
set(COLORLIST_PUBLIC_INCLUDE_NAMES "")
foreach(h ${COLORLIST_PUBLIC_HEADERS} ${COLORLIST_TOP_PUBLIC_HEADERS})
  list(APPEND COLORLIST_PUBLIC_INCLUDE_NAMES colorlist/${h})
endforeach()
