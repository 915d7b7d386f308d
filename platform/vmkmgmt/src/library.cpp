#include "vmkmgmt.h"
