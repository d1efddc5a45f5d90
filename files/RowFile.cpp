#include "RowFile.h"
