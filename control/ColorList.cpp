#include "ColorList.h"
