#include "main_window/maintenance.h"
