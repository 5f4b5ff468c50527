// The engine's base types as the expression units use them.
#pragma once

#include "zd6_date.h"
#include "zd6_glbl.h"
#include "zd6_tool.h"
#include "zdFieldAccess.h"
