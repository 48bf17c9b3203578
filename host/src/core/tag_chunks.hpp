// Containers keyed by tag for the object store and its index: entries kept
// in increasing tag order in short sorted chunks, found through a small
// directory of each chunk's last tag. Tags are issued in increasing order,
// so most insertions append to the last chunk; the rest (an undo bringing
// objects back) shift at most one chunk. A walk, a body's children or one
// electrode's objects lie side by side in memory, so deleting and restoring
// cost the same per object on a part of 50 electrodes or 1,000, where node
// trees paid a cache miss per level.
//
// The directory holds pointers to the chunks, so that a chunk made or
// dropped in the middle (a split, an undo bringing back objects in front of
// others, deleting an electrode) shifts only pointers: on a part of 1,000
// electrodes the directory of the index's keys is a thousand chunks long.
//
// The interface is the part of std::set / std::map the store uses. Unlike
// theirs, iterators and references to entries are invalidated by any
// insertion or erasure.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "uf_defs.h"

namespace kx {

namespace tag_chunks_detail {
inline tag_t key_of(const tag_t& e) { return e; }
template <class V> tag_t key_of(const std::pair<tag_t, V>& e) { return e.first; }
}  // namespace tag_chunks_detail

// Entry is tag_t (a set) or std::pair<tag_t, V> (a map); a chunk holds
// kChunk to 2 * kChunk entries, fewer only where erasures left it so.
template <class Entry, size_t kChunk>
class TagChunks {
  static_assert(kChunk >= 4, "chunks too small");

 public:
  using value_type = Entry;
  using size_type = size_t;

  template <bool Const>
  class Iter {
    using Owner = std::conditional_t<Const, const TagChunks, TagChunks>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const Entry*, Entry*>;
    using reference = std::conditional_t<Const, const Entry&, Entry&>;

    Iter() = default;
    Iter(Owner* owner, size_t chunk, size_t pos) : owner_(owner), chunk_(chunk), pos_(pos) {}
    operator Iter<true>() const { return Iter<true>(owner_, chunk_, pos_); }   // NOLINT: as std's iterators

    reference operator*() const { return (*owner_->chunks_[chunk_])[pos_]; }
    pointer operator->() const { return &(*owner_->chunks_[chunk_])[pos_]; }
    Iter& operator++() {
      if (++pos_ == owner_->chunks_[chunk_]->size()) {
        ++chunk_;
        pos_ = 0;
      }
      return *this;
    }
    Iter operator++(int) {
      Iter was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.chunk_ == b.chunk_ && a.pos_ == b.pos_; }
    friend bool operator!=(const Iter& a, const Iter& b) { return !(a == b); }

   private:
    Owner* owner_ = nullptr;
    size_t chunk_ = 0, pos_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  TagChunks() = default;
  TagChunks(const TagChunks& other) : last_(other.last_), size_(other.size_) {
    try {
      chunks_.reserve(other.chunks_.size());
      for (const Chunk* c : other.chunks_) {
        chunks_.push_back(take_chunk());
        *chunks_.back() = *c;
      }
    } catch (...) {   // no destructor runs for a copy that never finished
      clear();
      throw;
    }
  }
  TagChunks(TagChunks&& other) noexcept
      : chunks_(std::move(other.chunks_)), last_(std::move(other.last_)), size_(other.size_) {
    other.chunks_.clear();
    other.last_.clear();
    other.size_ = 0;
  }
  TagChunks& operator=(TagChunks other) noexcept {
    swap(other);
    return *this;
  }
  ~TagChunks() { clear(); }

  void swap(TagChunks& other) noexcept {
    chunks_.swap(other.chunks_);
    last_.swap(other.last_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    for (Chunk* c : chunks_) give_back(c);
    chunks_.clear();
    last_.clear();
    size_ = 0;
  }

  iterator begin() { return iterator(this, 0, 0); }
  iterator end() { return iterator(this, chunks_.size(), 0); }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, chunks_.size(), 0); }

  iterator find(tag_t t) {
    auto [c, p] = lower(t);
    return c < chunks_.size() && key((*chunks_[c])[p]) == t ? iterator(this, c, p) : end();
  }
  const_iterator find(tag_t t) const { return const_cast<TagChunks*>(this)->find(t); }
  size_t count(tag_t t) const { return find(t) == end() ? 0 : 1; }

  // The first entry whose tag is greater than t.
  iterator upper_bound(tag_t t) {
    size_t c = static_cast<size_t>(std::upper_bound(last_.begin(), last_.end(), t) - last_.begin());
    if (c == chunks_.size()) return end();
    const Chunk& chunk = *chunks_[c];
    auto at = std::upper_bound(chunk.begin(), chunk.end(), t, [](tag_t v, const Entry& e) { return v < key(e); });
    return iterator(this, c, static_cast<size_t>(at - chunk.begin()));
  }
  const_iterator upper_bound(tag_t t) const { return const_cast<TagChunks*>(this)->upper_bound(t); }

  // Inserts e unless its tag is there already; the entry under the tag and
  // whether it was inserted.
  std::pair<iterator, bool> insert(Entry e) {
    const tag_t t = key(e);
    if (chunks_.empty() || t > last_.back()) return {append(std::move(e)), true};
    auto [c, p] = lower(t);
    Chunk& chunk = *chunks_[c];
    if (key(chunk[p]) == t) return {iterator(this, c, p), false};
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(p), std::move(e));
    ++size_;
    if (chunk.size() > 2 * kChunk) split(c);
    return {find(t), true};
  }

  // Whether an entry of tag t would go on the end.
  bool appends(tag_t t) const { return chunks_.empty() || t > last_.back(); }

  // Inserts, or assigns over an entry of the same tag, the entries of a run
  // in increasing tag order. Entries that fall between the same two
  // entries already here go in together, one shift of the chunk for them
  // all: an undo bringing back an electrode's objects, whose tags lie side
  // by side, pays one shift instead of one per object.
  template <class It>
  void assign_run(It first, It last) {
    while (first != last) {
      const tag_t t = key(*first);
      if (chunks_.empty() || t > last_.back()) {
        append_rest(first, last);   // the run is sorted: the rest all go on the end
        return;
      }
      auto [c, p] = lower(t);
      Chunk& chunk = *chunks_[c];
      const tag_t above = key(chunk[p]);
      if (above == t) {
        chunk[p] = std::move(*first++);
        continue;
      }
      It stop = first;
      while (stop != last && key(*stop) < above) ++stop;
      chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(p), std::make_move_iterator(first),
                   std::make_move_iterator(stop));
      size_ += static_cast<size_t>(std::distance(first, stop));
      first = stop;
      split_large(c);
    }
  }

  // Hands each entry to f in tag order (f may move from it) and empties the
  // container as it goes, each chunk freed right after its entries were
  // handed over, while they are still in the cache: a long log played once
  // is read once.
  template <class F>
  void drain(F&& f) {
    for (Chunk*& chunk : chunks_) {
      for (Entry& e : *chunk) f(e);
      give_back(chunk);
      chunk = nullptr;
    }
    chunks_.clear();
    last_.clear();
    size_ = 0;
  }

  size_t erase(tag_t t) {
    auto [c, p] = lower(t);
    if (c == chunks_.size() || key((*chunks_[c])[p]) != t) return 0;
    Chunk& chunk = *chunks_[c];
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(p));
    --size_;
    if (chunk.empty()) {
      give_back(chunks_[c]);
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
      last_.erase(last_.begin() + static_cast<std::ptrdiff_t>(c));
    } else {
      last_[c] = key(chunk.back());
      if (chunk.size() < kChunk / 4) merge_small(c);
    }
    return 1;
  }

  // ---- for maps: Entry = std::pair<tag_t, V>

  template <class E = Entry>
  typename E::second_type& operator[](tag_t t) {
    return insert(Entry(t, typename E::second_type())).first->second;
  }
  template <class E = Entry>
  const typename E::second_type& at(tag_t t) const {
    auto it = find(t);
    if (it == end()) throw std::out_of_range("no entry under the tag");
    return it->second;
  }
  template <class V>
  std::pair<iterator, bool> emplace(tag_t t, V&& v) {
    return insert(Entry(t, std::forward<V>(v)));
  }

 private:
  using Chunk = std::vector<Entry>;
  std::vector<Chunk*> chunks_;               // owned; each sorted and non-empty; in order
  std::vector<tag_t> last_;                  // the last tag of each chunk
  size_t size_ = 0;

  static tag_t key(const Entry& e) { return tag_chunks_detail::key_of(e); }

  // The chunk and position of the first entry whose tag is not less than t;
  // (chunk count, 0) when there is none.
  std::pair<size_t, size_t> lower(tag_t t) const {
    size_t c = static_cast<size_t>(std::lower_bound(last_.begin(), last_.end(), t) - last_.begin());
    if (c == chunks_.size()) return {c, 0};
    const Chunk& chunk = *chunks_[c];
    auto at = std::lower_bound(chunk.begin(), chunk.end(), t, [](const Entry& e, tag_t v) { return key(e) < v; });
    return {c, static_cast<size_t>(at - chunk.begin())};
  }

  // A new last tag: onto the last chunk, or a new one when it is full, so
  // that chunks filled in creation order stay full. Most lists (a body's
  // faces, one name) never fill their first chunk: it grows as needed.
  iterator append(Entry e) {
    if (chunks_.empty() || chunks_.back()->size() >= kChunk) {
      const bool first = chunks_.empty();
      new_chunk_at(chunks_.size(), key(e));
      if (!first) chunks_.back()->reserve(kChunk);
    }
    last_.back() = key(e);
    chunks_.back()->push_back(std::move(e));
    ++size_;
    return iterator(this, chunks_.size() - 1, chunks_.back()->size() - 1);
  }

  // The entries of a sorted run, each after the last tag, onto the end: the
  // last chunk is grown once to what the run needs (a new body's faces are
  // one allocation, not one per doubling), new chunks are made full size.
  template <class It>
  void append_rest(It first, It last) {
    size_t left = static_cast<size_t>(std::distance(first, last));
    while (left > 0) {
      if (chunks_.empty() || chunks_.back()->size() >= kChunk) new_chunk_at(chunks_.size(), key(*first));
      Chunk& chunk = *chunks_.back();
      const size_t take = std::min(left, kChunk - chunk.size());
      if (chunk.capacity() < chunk.size() + take)
        chunk.reserve(std::min(kChunk, std::max(chunk.size() + take, 2 * chunk.capacity())));
      It stop = std::next(first, static_cast<std::ptrdiff_t>(take));
      chunk.insert(chunk.end(), std::make_move_iterator(first), std::make_move_iterator(stop));
      first = stop;
      left -= take;
      size_ += take;
      last_.back() = key(chunk.back());
    }
  }

  // A chunk grown past twice its size is cut in two.
  void split(size_t c) {
    Chunk& chunk = *chunks_[c];
    const auto half = static_cast<std::ptrdiff_t>(chunk.size() / 2);
    Chunk& upper = new_chunk_at(c + 1, key(chunk.back()));
    upper.assign(std::make_move_iterator(chunk.begin() + half), std::make_move_iterator(chunk.end()));
    chunk.erase(chunk.begin() + half, chunk.end());
    last_[c] = key(chunk.back());
  }

  // An empty chunk put in the directory at c, under directory tag `last`.
  Chunk& new_chunk_at(size_t c, tag_t last) {
    chunks_.reserve(chunks_.size() + 1);   // so that neither insertion below throws
    last_.reserve(last_.size() + 1);
    Chunk* chunk = take_chunk();
    last_.insert(last_.begin() + static_cast<std::ptrdiff_t>(c), last);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c), chunk);
    return *chunk;
  }

  // Chunks given back by every container of this kind (emptied by erasures,
  // cleared, a drained undo log), kept with their memory for the next chunk
  // any of them makes: deleting objects empties the part's chunks as the
  // undo log fills new ones, and an undo the other way round, so that the
  // two trade chunks instead of going through the allocator's free lists,
  // whose cost grows with a fragmented heap. Up to kSpareBytes of entries
  // are kept. The store is used from one thread; the spares are never
  // freed, so that containers destroyed at exit can still give theirs back.
  static constexpr size_t kSpareBytes = size_t{8} << 20;
  struct Spares {
    std::vector<Chunk*> chunks;
    size_t bytes = 0;
  };
  static Spares& spares() {
    static auto* kept = new Spares();
    return *kept;
  }
  static Chunk* take_chunk() {
    Spares& s = spares();
    if (s.chunks.empty()) return new Chunk();
    Chunk* c = s.chunks.back();
    s.chunks.pop_back();
    s.bytes -= c->capacity() * sizeof(Entry);
    return c;
  }
  static void give_back(Chunk* c) {
    Spares& s = spares();
    const size_t bytes = c->capacity() * sizeof(Entry);
    c->clear();
    if (s.bytes + bytes > kSpareBytes) {
      delete c;
      return;
    }
    try {
      s.chunks.push_back(c);
    } catch (...) {   // no room to keep it: freed instead
      delete c;
      return;
    }
    s.bytes += bytes;
  }

  // A chunk grown past twice its size by a run is cut until no piece is.
  void split_large(size_t c) {
    if (chunks_[c]->size() <= 2 * kChunk) return;
    split(c);
    split_large(c + 1);
    split_large(c);
  }

  // A chunk left small by erasures joins a neighbour it fits in.
  void merge_small(size_t c) {
    if (c + 1 < chunks_.size() && chunks_[c]->size() + chunks_[c + 1]->size() <= kChunk) {
      join(c);
    } else if (c > 0 && chunks_[c - 1]->size() + chunks_[c]->size() <= kChunk) {
      join(c - 1);
    }
  }

  // Moves chunk c + 1 onto the end of chunk c.
  void join(size_t c) {
    Chunk& into = *chunks_[c];
    Chunk& from = *chunks_[c + 1];
    into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    last_[c] = last_[c + 1];
    give_back(chunks_[c + 1]);
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    last_.erase(last_.begin() + static_cast<std::ptrdiff_t>(c) + 1);
  }
};

// A set of tags in increasing order.
using TagSet = TagChunks<tag_t, 256>;

// Entries by tag, in increasing tag order.
template <class V, size_t kChunk = 64>
using TagMap = TagChunks<std::pair<tag_t, V>, kChunk>;

}  // namespace kx
