/*
 * Opens the store on demand from the server's configuration. Requests pass one at a time through a
 * mutex; the one that finds the store closed builds the parameters, opens it and has the init file
 * run in a Lua state of its own.
 */
#include "frontends/web/web_open.h"

#include <mutex>
#include <stdexcept>

#include "frontends/open_close.h"
#include "frontends/web/request_state.h"
#include "store/model/store.h"

namespace orlax {
namespace {

constexpr dbSettings kWebDefaults{.poolSize = 32768, .quantum = 268435456, .initIndex = 8388608};

COpenParams openParamsOf(const ModuleServerConfig& config) {
  COpenParams params;
  params.settings = kWebDefaults;
  // Zero means not configured and keeps the default, as for the two settings below.
  if (config.poolSize) params.settings.poolSize = config.poolSize;
  if (config.quantum) params.settings.quantum = config.quantum;
  if (config.initIndex) params.settings.initIndex = config.initIndex;
  // Either source can turn safe mode on, and the configuration cannot turn it off.
  params.settings.safeMode = config.safe || theStore().settings.safeMode;
  params.fileName = config.filename;
  if (config.defaultURI) params.defaultUri = config.defaultURI;
  if (config.initFile) params.initFile = config.initFile;
  if (config.truncate) params.attributes |= dbFile::kTruncate;
  if (config.noBuffer) params.attributes |= dbFile::kNoBuffering;
  if (config.writeThrough) params.attributes |= dbFile::kWriteThrough;
  return params;
}

}  // namespace

void openStoreFromServerConfig(const ModuleServerConfig& config) {
  // Taken before the store lock, which the init file gives up with its first call to the store.
  static std::mutex opening;
  const std::lock_guard lock(opening);
  // Checked under the mutex, so a request that waited for another's opening returns here.
  if (isDatabaseOpen()) return;

  const COpenParams params = openParamsOf(config);
  const auto runInitFile = [&] {
    // The temporary state lasts until runFile has returned or thrown, and then cleans up its
    // thread's context.
    if (!params.initFile.empty()) RequestState().lua().runFile(params.initFile);
  };
  if (openDatabase(params, IfOpen::kKeep, runInitFile) == OpenResult::kFailed) {
    throw std::runtime_error("OrlaxDBopen failure, check parameters");
  }
}

}  // namespace orlax
