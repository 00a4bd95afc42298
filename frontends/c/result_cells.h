#pragma once

#include "frontends/copied_rows.h"
#include "orlax/orlaxdb.h"

namespace orlax {

// The rows as one array in `arena`, which also holds their texts; null when there is no row.
OrlaxDBcell* makeResultCells(const CopiedRows& rows, CResultArena& arena);

}  // namespace orlax
