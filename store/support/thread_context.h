// What belongs to one calling thread rather than to the store.
//
// A context is used by its own thread only. It is made on first use and destroyed, by another
// thread, some time after its own has ended.
#pragma once

#include <memory>
#include <string>

#include "store/support/out_stream.h"
#include "store/support/result_arena.h"

namespace orlax {

// What a thread's heap knows of the context that it owns.
class dbThreadContextBase {
 public:
  virtual ~dbThreadContextBase() = default;

  // Runs in the owning thread, as that ends.
  virtual void onThreadEnd() = 0;
};

enum class LockHold { kNone, kShared, kExclusive };

// Which prefixes a document or a query may use without declaring them.
enum class NamespacesMode { kDeclaredOnly = 0, kUsual = 1, kUsualAndStored = 2 };

// The settings of rdf.pragma.
struct Pragmas {
  NamespacesMode namespaces = NamespacesMode::kDeclaredOnly;
  std::string langage;
  bool printLangage = true;
  bool stampAsDate = true;
};

// Nothing in a context may come from its thread's allocator: a heap is not released, and so its
// context not destroyed, while any of its blocks is in use.
class dbThreadContext : public dbThreadContextBase {
 public:
  static dbThreadContext& current();

  COutStream out;       // what Lua code prints
  CResultArena arena;   // the result cells of the C interface
  std::string message;  // why the last call of the C interface failed
  Pragmas pragmas;
  LockHold lockHold = LockHold::kNone;

  // Holds the Lua state from which this thread last called the module, and expires with that state.
  std::weak_ptr<void> borrowedLuaState;

  // The Lua state that this thread owns, and the function that closes it.
  std::unique_ptr<void, void (*)(void*)> ownedLuaState{nullptr, nullptr};

 private:
  // Closing a Lua state runs finalizers, which must not happen inside another thread's allocation.
  void onThreadEnd() override { ownedLuaState.reset(); }
};

}  // namespace orlax
