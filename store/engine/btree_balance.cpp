#include "store/engine/btree_balance.h"

#include <algorithm>
#include <utility>

#include "store/engine/database.h"

namespace orlax {
namespace {

using Run = std::span<const dbBtreeEntry>;

// With fewer children than this, a split leaves a page with only one.
constexpr size_t kChildrenOfTwoForks = 4;

bool fits(Run entries, bool leaf) {
  return dbBtreePage::spaceFor(entries, leaf) <= dbBtreePage::kCapacity;
}

// How many entries go to the left page so that the two differ least in size.
size_t evenCut(Run entries, bool leaf) {
  const size_t fewest = leaf ? 1 : 2;
  const size_t total = dbBtreePage::spaceFor(entries, leaf);
  size_t taken = dbBtreePage::spaceFor(entries.first(fewest), true);
  size_t best = fewest;
  size_t bestDifference = SIZE_MAX;
  for (size_t cut = fewest; cut + fewest <= entries.size(); ++cut) {
    const size_t left = leaf ? taken : taken - entries[cut - 1].key.size();
    const size_t right = total - taken;
    const size_t difference = std::max(left, right) - std::min(left, right);
    if (difference >= bestDifference) break;
    best = cut;
    bestDifference = difference;
    taken += sizeof(dbBtreePage::Item) + entries[cut].key.size();
  }
  return best;
}

// Halves `entries` until each piece fits a page.
//
// Where keys are so long that an inner page holds two children at most, pages with a lone child
// cannot be avoided. They are put towards the middle of the run. A later split of the parent then
// never leaves one alone below another, and the height stays logarithmic.
void cutIntoPages(Run entries, bool leaf, bool leftHalf, std::vector<Run>& pieces) {
  if (fits(entries, leaf)) {
    if (!entries.empty()) pieces.push_back(entries);
    return;
  }
  const bool leavesLoneChild = !leaf && entries.size() < kChildrenOfTwoForks;
  const size_t cut = !leavesLoneChild ? evenCut(entries, leaf) : leftHalf ? entries.size() - 1 : 1;
  cutIntoPages(entries.first(cut), leaf, true, pieces);
  cutIntoPages(entries.subspan(cut), leaf, false, pieces);
}

}  // namespace

void dbBtreeBalancer::insert(const dbBtreeEntry& entry) {
  if (tree_.height == 0) {
    tree_.root = db_.allocatePage();
    tree_.height = 1;
    write(tree_.root, {&entry, 1}, 0);
    db_.rewriteObject(id_.oid, recordBytes(tree_));
    return;
  }
  Entries entries = read(path_[0].page, 0);
  entries.insert(entries.begin() + path_[0].position, entry);
  settle(std::move(entries), false);
}

void dbBtreeBalancer::remove() {
  Entries entries = read(path_[0].page, 0);
  entries.erase(entries.begin() + path_[0].position);
  settle(std::move(entries), true);
}

dbBtreeBalancer::Entries dbBtreeBalancer::read(oid_t page, uint32_t level) {
  const dbBtreePage& copy = copies_.emplace_front(db_.readPage(page).as<dbBtreePage>());
  const dbBtreeNode node(db_, copy, level == 0);
  Entries entries;
  entries.reserve(node.keyCount() + 3);
  for (uint32_t i = 0; i < node.keyCount(); ++i) {
    entries.push_back({level == 0 ? node.id(i) : node.child(i), node.key(i)});
    if (entries.back().key.size() > dbBtree::kMaxKeyLength) db_.damaged();
  }
  if (level > 0) entries.push_back({node.child(node.keyCount()), {}});
  if (dbBtreePage::spaceFor(entries, level == 0) != copy.space(level == 0)) db_.damaged();
  return entries;
}

void dbBtreeBalancer::write(oid_t page, Run entries, uint32_t level) {
  db_.updatePage(page).as<dbBtreePage>().assign(entries, level == 0);
}

// Gives the leaf the content `entries`, and the pages above it whatever follows from that.
void dbBtreeBalancer::settle(Entries entries, bool mergeUnderfull) {
  for (uint32_t level = 0; level + 1 < tree_.height; ++level) {
    const size_t space = dbBtreePage::spaceFor(entries, level == 0);
    const bool overflows = space > dbBtreePage::kCapacity;
    const bool underflows = mergeUnderfull && dbBtreePage::underflows(space);
    if (!overflows && !underflows) return write(path_[level].page, entries, level);

    // The neighbour may have room for a child that would otherwise be left alone.
    const bool cramped = overflows && level > 0 && entries.size() < kChildrenOfTwoForks;
    const bool withNeighbour = !entries.empty() && (underflows || cramped);
    entries = repartition(std::move(entries), level, withNeighbour);
  }
  settleRoot(std::move(entries));
}

// Stores `entries` in place of the page that the path has at `level`. Returns the content that the
// parent needs then.
dbBtreeBalancer::Entries dbBtreeBalancer::repartition(Entries entries, uint32_t level,
                                                      bool withNeighbour) {
  Entries parent = read(path_[level + 1].page, level + 1);
  const size_t position = path_[level + 1].position;
  if (position >= parent.size()) db_.damaged();

  std::vector<oid_t> pages{path_[level].page};
  auto first = parent.begin() + position;
  auto last = first;
  if (withNeighbour && parent.size() > 1) {
    const bool onRight = position + 1 < parent.size();
    pages.push_back(onRight ? (++last)->id : (--first)->id);
    Entries other = read(pages.back(), level);
    if (!onRight) entries.swap(other);
    if (level > 0) entries.back().key = first->key;  // the separator comes down
    entries.insert(entries.end(), other.begin(), other.end());
  }

  Entries children = distribute(entries, level, std::move(pages));
  if (!children.empty()) children.back().key = last->key;
  parent.insert(parent.erase(first, last + 1), children.begin(), children.end());
  return parent;
}

// Writes `entries` to as many pages as they need, and returns an entry for each. The given pages
// take the largest keys; those of them that are not needed are freed, the last one first.
dbBtreeBalancer::Entries dbBtreeBalancer::distribute(Run entries, uint32_t level,
                                                     std::vector<oid_t> pages) {
  std::vector<Run> pieces;
  cutIntoPages(entries, level == 0, true, pieces);
  for (; pages.size() > pieces.size(); pages.pop_back()) db_.freePage(pages.back());
  while (pages.size() < pieces.size()) pages.insert(pages.begin(), db_.allocatePage());

  Entries children;
  for (size_t i = 0; i < pieces.size(); ++i) {
    write(pages[i], pieces[i], level);
    children.push_back({pages[i], pieces[i].back().key});
  }
  return children;
}

void dbBtreeBalancer::settleRoot(Entries entries) {
  const uint32_t oldHeight = tree_.height;
  while (!fits(entries, tree_.height == 1)) {
    if (tree_.height == dbBtree::kMaxHeight) db_.outOfSpace();
    entries = distribute(entries, tree_.height - 1, {tree_.root});
    tree_.root = db_.allocatePage();
    ++tree_.height;
  }
  while (tree_.height > 1 && entries.size() == 1) {
    db_.freePage(std::exchange(tree_.root, entries.front().id));
    --tree_.height;
    entries = read(tree_.root, tree_.height - 1);
  }

  if (entries.empty()) {
    db_.freePage(std::exchange(tree_.root, 0));
    tree_.height = 0;
  } else {
    write(tree_.root, entries, tree_.height - 1);
  }
  if (tree_.height != oldHeight) db_.rewriteObject(id_.oid, recordBytes(tree_));
}

}  // namespace orlax
