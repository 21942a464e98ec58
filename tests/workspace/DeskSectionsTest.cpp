#include "DeskFixture.h"
