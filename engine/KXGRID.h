// The list engine: style table, drawing, number display, hit testing,
// highlight, printing and the wheel hook. Free procedures over module state.
#pragma once

#include "Drawing.h"
#include "HitTest.h"
#include "Highlight.h"
#include "Numbers.h"
#include "Printing.h"
#include "Rounding.h"
#include "Rows.h"
#include "Style.h"
#include "Surface.h"
#include "Wheel.h"
