#include "StyleReport.h"
