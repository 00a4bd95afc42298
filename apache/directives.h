// The module's directives, and the record of each server that they fill.
#pragma once

#include "apache/main_library.h"

namespace orlax {

// Ends with an entry that has no name.
extern const command_rec kDirectives[];

void* createServerConfig(apr_pool_t* pool, server_rec* server);

// Null when the server has none.
ModuleServerConfig* configOf(const server_rec* server);

}  // namespace orlax
