// Opening and closing.
#include <filesystem>
#include <system_error>
#include <utility>

#include "store/engine/database.h"
#include "store/engine/multi_file.h"
#include "store/engine/new_store.h"

namespace orlax {

bool dbDatabase::open(std::string_view fileName, uint32_t attributes) {
  // A description of segments exists whether its segments hold a store or not.
  std::error_code error;
  const bool isNew = (attributes & dbFile::kTruncate) != 0 ||
                     (!fileName.starts_with('@') &&
                      !std::filesystem::exists(std::filesystem::path(fileName), error) && !error);
  return openWith([&] { return openStoreFile(fileName, attributes); }, isNew);
}

bool dbDatabase::open(std::unique_ptr<dbFile> file) {
  return openWith([&] { return std::move(file); }, false);
}

bool dbDatabase::openWith(const std::function<std::unique_ptr<dbFile>()>& openFile, bool isNew) {
  try {
    // The initial index only shapes a new store, so an existing one opens whatever it is. Where
    // the store is sure to be new, it is checked first, so that refused settings truncate or
    // create nothing.
    if (isNew) newStoreRoot(settings.initIndex);
    file_ = openFile();
    if (!readHeader()) writeNewStore(*file_, header_, newStoreRoot(settings.initIndex));
    working_ = header_.nextRoot();
    if (!pool_.open(*file_, working_.size, settings.poolSize, settings.safeMode)) {
      throw dbOpenFailure{"Failed to allocate page pool"};
    }
    index_.open();
  } catch (const dbOpenFailure& failure) {
    release();
    handleError(kOpenError, failure.message,
                failure.detail.empty() ? nullptr : failure.detail.c_str());
    return false;
  } catch (...) {
    release();
    throw;
  }
  space_.reset();
  space_.setExtensionQuantum(settings.quantum);
  ++generation_;
  ++version_;
  opened_ = true;
  return true;
}

// False for a file that is new, or whose initialisation was cut short.
bool dbDatabase::readHeader() {
  FileResult result = header_.open(*file_);
  if (result != kFileOk && result != kShortTransfer) {
    throw dbOpenFailure{"Failed to read file header"};
  }
  if (header_.fields().curr > 1) {
    throw dbOpenFailure{"Database file was corrupted: invalid root index"};
  }
  if (header_.isUninitialized()) return false;
  if (!header_.isPlausible()) throw dbOpenFailure{"Header of database file is corrupted"};
  if (result == kShortTransfer) throw dbOpenFailure{"Failed to read object index"};
  return true;
}

void dbDatabase::close() {
  if (!opened_) return handleError(kNotOpenedError, "Database not opened", nullptr);
  try {
    commit();
    if (header_.fields().dirty) markFileClean();
  } catch (...) {
    release();
    throw;
  }
  release();
}

// The working root and index of a clean file are trusted, so they must be durable first.
void dbDatabase::markFileClean() {
  if (header_.settle() && header_.propose(working_)) {
    index_.writeWorkingArea();
    pool_.flush();
    if (header_.markClean()) return;
  }
  fatalError(kFileError, "Failed to write header to the disk");
}

void dbDatabase::release() noexcept {
  opened_ = false;
  ++generation_;
  ++version_;
  working_ = {};
  index_.close();
  pool_.close();
  file_.reset();
}

}  // namespace orlax
