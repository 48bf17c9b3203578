// The store's chunked containers by tag against std::set and std::map,
// through long runs of appends, insertions into the middle (an undo bringing
// objects back), erasures that empty and merge chunks, and lookups, so that
// every split and join of chunks is crossed many times.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/tag_chunks.hpp"

namespace {

// Small chunks: a few hundred entries cross every boundary case.
using SmallSet = kx::TagChunks<tag_t, 8>;
using SmallMap = kx::TagChunks<std::pair<tag_t, std::string>, 8>;

template <class C>
std::vector<tag_t> tags_of(const C& c) {
  std::vector<tag_t> out;
  for (const auto& e : c) {
    if constexpr (std::is_same_v<std::decay_t<decltype(e)>, tag_t>) {
      out.push_back(e);
    } else {
      out.push_back(e.first);
    }
  }
  return out;
}

void expect_same(const SmallSet& got, const std::set<tag_t>& want, tag_t max_tag) {
  ASSERT_EQ(got.size(), want.size());
  ASSERT_EQ(got.empty(), want.empty());
  ASSERT_EQ(tags_of(got), std::vector<tag_t>(want.begin(), want.end()));
  for (tag_t t = 0; t <= max_tag + 1; ++t) {
    ASSERT_EQ(got.count(t), want.count(t)) << "tag " << t;
    auto g = got.upper_bound(t);
    auto w = want.upper_bound(t);
    ASSERT_EQ(g == got.end(), w == want.end()) << "after " << t;
    if (w != want.end()) {
      ASSERT_EQ(*g, *w) << "after " << t;
    }
  }
}

TEST(TagChunks, SetFollowsStdSetThroughAppendsMiddleInsertsAndErasures) {
  std::mt19937 rng(62);
  SmallSet got;
  std::set<tag_t> want;
  tag_t next = 1;
  for (int round = 0; round < 40; ++round) {
    // Appends in issue order, then erasures and re-insertions at random.
    for (int i = 0; i < 30; ++i) {
      got.insert(next);
      want.insert(next);
      ++next;
    }
    for (int i = 0; i < 60; ++i) {
      tag_t t = 1 + rng() % next;
      bool put = rng() % 3 == 0;
      if (put) {
        auto [it, inserted] = got.insert(t);
        ASSERT_EQ(inserted, want.insert(t).second);
        ASSERT_EQ(*it, t);
      } else {
        ASSERT_EQ(got.erase(t), want.erase(t));
      }
    }
    expect_same(got, want, next);
  }
  // Emptied from the front, as deleting electrodes in creation order does.
  while (!want.empty()) {
    tag_t t = *want.begin();
    ASSERT_EQ(got.erase(t), 1u);
    want.erase(t);
    if (want.size() % 37 == 0) expect_same(got, want, next);
  }
  expect_same(got, want, next);
  EXPECT_TRUE(got.begin() == got.end());
}

TEST(TagChunks, RangeAfterEmptyingAndRefillingFromTheMiddle) {
  // Every tag erased, then put back in reverse order: each lands before
  // all others, in the first chunk, which splits again and again.
  SmallSet got;
  for (tag_t t = 1; t <= 100; ++t) got.insert(t);
  for (tag_t t = 1; t <= 100; ++t) ASSERT_EQ(got.erase(t), 1u);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(got.erase(5), 0u);
  EXPECT_TRUE(got.upper_bound(0) == got.end());
  std::set<tag_t> want;
  for (tag_t t = 100; t >= 1; --t) {
    got.insert(t);
    want.insert(t);
  }
  expect_same(got, want, 100);
}

// A run (an undo's objects in tag order) goes in as std::map's operator[]
// takes its entries one by one: new tags inserted, present ones assigned,
// whether the run lands in one gap (a deleted electrode's block of tags),
// spreads over many chunks, runs past the end, or makes one chunk many
// times its size.
TEST(TagChunks, MapTakesARunAsEntriesAssignedOneByOne) {
  std::mt19937 rng(11);
  SmallMap got;
  std::map<tag_t, std::string> want;
  for (int round = 0; round < 400; ++round) {
    std::set<tag_t> tags;
    const tag_t start = 1 + rng() % 500;
    const size_t length = 1 + rng() % 70;
    const bool block = rng() % 2;   // side by side, or scattered
    for (size_t i = 0; i < length; ++i) tags.insert(block ? start + static_cast<tag_t>(i) : 1 + rng() % 600);
    std::vector<std::pair<tag_t, std::string>> run;
    for (tag_t t : tags) run.emplace_back(t, "r" + std::to_string(round) + "." + std::to_string(t));
    for (const auto& [t, v] : run) want[t] = v;
    got.assign_run(run.begin(), run.end());
    ASSERT_EQ(got.size(), want.size()) << "round " << round;
    using Entries = std::vector<std::pair<tag_t, std::string>>;
    ASSERT_EQ(Entries(got.begin(), got.end()), Entries(want.begin(), want.end())) << "round " << round;
    for (tag_t t = 0; t <= 602; t += 7) {
      auto g = got.upper_bound(t);
      auto w = want.upper_bound(t);
      ASSERT_EQ(g == got.end(), w == want.end()) << "after " << t;
      if (w != want.end()) {
        ASSERT_EQ(g->first, w->first) << "after " << t;
      }
    }
    // erasures open gaps for the next runs to fall into
    for (int k = 0; k < 40; ++k) {
      tag_t t = 1 + rng() % 600;
      ASSERT_EQ(got.erase(t), want.erase(t));
    }
  }
  for (const auto& [t, v] : want) ASSERT_EQ(got.at(t), v);
  // Drained as an undo plays its log: every entry handed over once, in tag
  // order, taken by move; the map is left empty and takes runs again.
  std::vector<std::pair<tag_t, std::string>> drained;
  got.drain([&](std::pair<tag_t, std::string>& e) { drained.emplace_back(e.first, std::move(e.second)); });
  using Entries = std::vector<std::pair<tag_t, std::string>>;
  EXPECT_EQ(drained, Entries(want.begin(), want.end()));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(got.begin() == got.end());
  Entries again(drained.begin() + 3, drained.end());
  got.assign_run(again.begin(), again.end());
  EXPECT_EQ(Entries(got.begin(), got.end()), Entries(drained.begin() + 3, drained.end()));
}

TEST(TagChunks, MapKeepsEachValueWithItsTagAndInsertKeepsTheFirst) {
  std::mt19937 rng(7);
  SmallMap got;
  std::map<tag_t, std::string> want;
  for (int i = 0; i < 3000; ++i) {
    tag_t t = 1 + rng() % 400;
    switch (rng() % 4) {
      case 0: {
        std::string v = "v" + std::to_string(i);
        got[t] = v;
        want[t] = v;
        break;
      }
      case 1: {
        // emplace, as an undo log, keeps the version logged first
        std::string v = "e" + std::to_string(i);
        ASSERT_EQ(got.emplace(t, v).second, want.emplace(t, v).second);
        break;
      }
      default:
        ASSERT_EQ(got.erase(t), want.erase(t));
    }
  }
  ASSERT_EQ(got.size(), want.size());
  using Entries = std::vector<std::pair<tag_t, std::string>>;
  EXPECT_EQ(Entries(got.begin(), got.end()), Entries(want.begin(), want.end()));
  for (const auto& [t, v] : want) {
    ASSERT_NE(got.find(t), got.end());
    EXPECT_EQ(got.find(t)->second, v);
    EXPECT_EQ(got.at(t), v);
  }
  tag_t missing = 401;
  EXPECT_THROW(got.at(missing), std::out_of_range);
  EXPECT_EQ(got.find(missing), got.end());
  // A copy is independent of the original.
  SmallMap copy = got;
  got.clear();
  EXPECT_EQ(copy.size(), want.size());
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(tags_of(copy), tags_of(want));
}

// The containers own their chunks by pointer and hand emptied ones on for
// reuse: an entry must go when it is erased or cleared, not when its chunk's
// memory is next used, and moves and copies must leave no chunk owned twice.
TEST(TagChunks, EntriesGoWithTheirErasureAndChunksAreOwnedOnce) {
  using Held = kx::TagChunks<std::pair<tag_t, std::shared_ptr<int>>, 8>;
  auto value = std::make_shared<int>(1);
  Held held;
  for (tag_t t = 1; t <= 100; ++t) held.emplace(t, value);
  ASSERT_EQ(value.use_count(), 101);
  for (tag_t t = 1; t <= 60; ++t) held.erase(t);   // empties and joins chunks
  EXPECT_EQ(value.use_count(), 41);
  held.clear();
  EXPECT_EQ(value.use_count(), 1);

  // Chunks given back are taken by other containers of the kind, empty.
  Held other;
  for (tag_t t = 500; t > 400; --t) other.emplace(t, value);   // in front each time: splits
  EXPECT_EQ(value.use_count(), 101);
  std::vector<tag_t> left;
  other.drain([&](std::pair<tag_t, std::shared_ptr<int>>& e) { left.push_back(e.first); });
  EXPECT_EQ(value.use_count(), 1);
  ASSERT_EQ(left.size(), 100u);
  EXPECT_EQ(left.front(), 401u);

  Held a;
  for (tag_t t = 1; t <= 50; ++t) a.emplace(t, value);
  Held b = std::move(a);
  EXPECT_TRUE(a.empty());   // NOLINT(bugprone-use-after-move): a moved-from container is empty and usable
  a.emplace(7, value);
  EXPECT_EQ(tags_of(a), std::vector<tag_t>{7});
  EXPECT_EQ(b.size(), 50u);
  Held c = b;
  c = c;   // NOLINT: self-assignment keeps the entries
  EXPECT_EQ(tags_of(c), tags_of(b));
  b = std::move(c);
  EXPECT_EQ(b.size(), 50u);
  EXPECT_EQ(value.use_count(), 52);
  b.erase(25);
  EXPECT_EQ(value.use_count(), 51);
}

}  // namespace
