/// \file
/// Installed as <colorlist/ColorListWidget.h>: the one header a Qt program
/// needs for the list widget (colorlist::ColorListWidget).
#pragma once

#include "colorlist/widget/ColorListWidget.h"
