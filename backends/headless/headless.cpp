#include "backends/headless/headless.h"
