// Queues: positions, the record buffer, keyed adds and reads, and the error code of failed reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/data/queue.h"

namespace {

// Tests a queue as a list of records worked through a single buffer: adds and puts store the
// buffer, reads fill it, and the queue pointer holds the 1-based position last added or read.
// Keyed calls take their key values from the buffer too, so each test loads the buffer before the
// call and checks it, the pointer or the error code afterwards. Two longer tests apply random
// operations to a queue and a vector side by side; their seeds are fixed, so a failure repeats.
struct Row {
  std::int32_t id = 0;
  std::string name;
  std::int32_t level = 0;
};

// Reading by position overwrites the buffer and moves the pointer, so anything a test wants to
// check in them must be checked before this call.
std::vector<std::int32_t> Ids(rt::Queue<Row>& q) {
  std::vector<std::int32_t> ids;
  const std::int32_t count = rt::QueueCount(q);
  for (std::int32_t i = 1; i <= count; ++i) {
    rt::QueueGetAt(q, i);
    ids.push_back(q.buffer.id);
  }
  return ids;
}

TEST(QueueTest, AddsGetsPutsAndDeletesThroughTheBuffer) {
  auto q = rt::QueueNew<Row>();
  for (std::int32_t id : {5, 3, 9}) {
    q->buffer = {id, "n" + std::to_string(id)};
    rt::QueueAdd(*q);
  }
  EXPECT_EQ(rt::QueuePointer(*q), 3);
  rt::QueueGetAt(*q, 2);
  EXPECT_EQ(q->buffer.name, "n3");
  EXPECT_EQ(rt::QueuePointer(*q), 2);
  q->buffer.name = "changed";
  // Stores the buffer at the pointer, position 2. The read of position 1 that follows replaces the
  // buffer, so "changed" can then only come from the queue.
  rt::QueuePut(*q);
  rt::QueueGetAt(*q, 1);
  rt::QueueGetAt(*q, 2);
  EXPECT_EQ(q->buffer.name, "changed");
  // The pointer is still 2, so the record with id 3 goes, leaving 5 and 9.
  rt::QueueDelete(*q);
  EXPECT_EQ(Ids(*q), (std::vector<std::int32_t>{5, 9}));
  rt::QueueFree(*q);
  EXPECT_EQ(rt::QueueCount(*q), 0);
  rt::QueueDispose(q);
  EXPECT_EQ(q, nullptr);
  rt::QueueDispose(q);  // disposing a null queue does nothing
}

TEST(QueueTest, FailedReadsSetTheErrorAndKeepTheBuffer) {
  auto q = rt::QueueNew<Row>();
  q->buffer = {1, "one"};
  rt::QueueAdd(*q);
  // Not added, so the queue still has one record and an overwritten buffer would show.
  q->buffer = {7, "kept"};
  // Before the first position, one past the last, and negative.
  for (std::int32_t position : {0, 2, -1}) {
    rt::QueueGetAt(*q, position);
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << position;
    EXPECT_EQ(q->buffer.name, "kept");
  }
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord);
  q->buffer.id = 1;
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  // A read that succeeds clears the error left by the failed one.
  EXPECT_EQ(rt::RuntimeErrorCode(), 0);
  EXPECT_EQ(q->buffer.name, "one");
}

TEST(QueueTest, KeyedReadFindsTheFirstMatchInQueueOrder) {
  auto q = rt::QueueNew<Row>();
  for (auto [id, name] : {std::pair{4, "a"}, {2, "b"}, {4, "c"}}) {
    q->buffer = {id, name};
    rt::QueueAdd(*q);
  }
  // The name is blank, so "a" must come from the record found. The ids 4, 2, 4 are in no order,
  // and the earlier of the two matches is returned.
  q->buffer = {4, ""};
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(q->buffer.name, "a");
  EXPECT_EQ(rt::QueuePointer(*q), 1);
}

// Adding 5a, 1b, 5c, 3d, 1e gives b, e, d, a, c: a new record goes after those with the same key,
// while a keyed read returns the first of them.
TEST(QueueTest, KeyedAddsKeepOrderAndPlaceEqualKeysLast) {
  auto q = rt::QueueNew<Row>();
  for (auto [id, name] : {std::pair{5, "a"}, {1, "b"}, {5, "c"}, {3, "d"}, {1, "e"}}) {
    q->buffer = {id, name};
    rt::QueueAddByKey(*q, rt::By(&Row::id));
  }
  EXPECT_EQ(Ids(*q), (std::vector<std::int32_t>{1, 1, 3, 5, 5}));
  q->buffer = {5, ""};
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(q->buffer.name, "a");  // the first of the equal keys
  q->buffer = {1, ""};
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(q->buffer.name, "b");
}

TEST(QueueTest, APutThatBreaksTheOrderFallsBackToAScan) {
  auto q = rt::QueueNew<Row>();
  for (std::int32_t id : {1, 2, 3, 4}) {
    q->buffer = {id, std::to_string(id)};
    rt::QueueAddByKey(*q, rt::By(&Row::id));
  }
  rt::QueueGetAt(*q, 1);
  q->buffer.id = 9;  // now 9, 2, 3, 4: no longer ascending
  rt::QueuePut(*q);
  q->buffer = {9, ""};
  // The record now sits at position 1, where a search relying on ascending ids would not look for
  // 9. Its name is still "1", which identifies it.
  rt::QueueGetByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(rt::RuntimeErrorCode(), 0);
  EXPECT_EQ(q->buffer.name, "1");
  // A keyed add sorts the queue again first.
  q->buffer = {3, "new"};
  // Sorting gives 2, 3, 4, 9, and the new 3 is then placed after the old one.
  rt::QueueAddByKey(*q, rt::By(&Row::id));
  EXPECT_EQ(Ids(*q), (std::vector<std::int32_t>{2, 3, 3, 4, 9}));
}

TEST(QueueTest, SortsBySeveralFieldsStably) {
  auto q = rt::QueueNew<Row>();
  for (auto [id, level, name] : {std::tuple{2, 1, "a"}, {1, 2, "b"}, {1, 1, "c"}, {2, 1, "d"}}) {
    q->buffer = {id, name, level};
    rt::QueueAdd(*q);
  }
  // By id and then level the order is c (1,1), b (1,2), a (2,1), d (2,1). The last two have equal
  // keys and keep the order they were added in.
  rt::QueueSort(*q, rt::By(&Row::id, &Row::level));
  std::string names;
  for (std::int32_t i = 1; i <= rt::QueueCount(*q); ++i) {
    rt::QueueGetAt(*q, i);
    names += q->buffer.name;
  }
  EXPECT_EQ(names, "cbad");
  q->buffer = {2, "", 1};
  rt::QueueGetByKey(*q, rt::By(&Row::id, &Row::level));
  EXPECT_EQ(q->buffer.name, "a");
}

// Enough records for the queue to hold them in many blocks: sorted adds in a random order (with
// repeated keys), reads by position in order and at random, keyed reads, and deletes, all checked
// against a plain sorted vector of the same records.
TEST(QueueTest, ManyRecordsKeepTheirOrderThroughAddsReadsAndDeletes) {
  std::mt19937 random(3);
  auto q = rt::QueueNew<Row>();
  std::vector<Row> expected;
  const auto byId = [](const Row& a, const Row& b) { return a.id < b.id; };
  for (std::int32_t i = 0; i < 8000; ++i) {
    q->buffer = {static_cast<std::int32_t>(random() % 5000), std::to_string(i)};
    rt::QueueAddByKey(*q, rt::By(&Row::id));
    // upper_bound gives the place after all equal ids, the same rule as a keyed add. The vector
    // counts from 0 and the queue from 1, hence the + 1 here and the - 1 below.
    const auto at = std::upper_bound(expected.begin(), expected.end(), q->buffer, byId);
    ASSERT_EQ(rt::QueuePointer(*q), (at - expected.begin()) + 1);
    expected.insert(at, q->buffer);
  }
  // Deletes at random positions empty some blocks and leave others nearly so.
  for (int i = 0; i < 6000; ++i) {
    const auto position = static_cast<std::int32_t>(random() % expected.size()) + 1;
    rt::QueueGetAt(*q, position);
    ASSERT_EQ(q->buffer.name, expected[position - 1].name);
    rt::QueueDelete(*q);
    expected.erase(expected.begin() + (position - 1));
  }
  ASSERT_EQ(rt::QueueCount(*q), static_cast<std::int32_t>(expected.size()));
  std::vector<std::string> names;
  // Walks the records directly, so that the iteration and the reads by position are both compared
  // with the vector.
  for (const Row& row : q->records) names.push_back(row.name);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(names[i], expected[i].name) << "position " << i + 1;
    rt::QueueGetAt(*q, static_cast<std::int32_t>(i + 1));
    ASSERT_EQ(q->buffer.name, expected[i].name) << "position " << i + 1;
  }
  // After the deletes at most 2000 of the 5000 possible ids are left, so this loop meets both ids
  // that exist and ids that must report ErrNoRecord.
  for (std::int32_t id = 0; id < 5000; id += 7) {
    q->buffer = {id, ""};
    rt::QueueGetByKey(*q, rt::By(&Row::id));
    const auto first = std::lower_bound(expected.begin(), expected.end(), q->buffer, byId);
    if (first == expected.end() || first->id != id) {
      EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << id;
      continue;
    }
    EXPECT_EQ(q->buffer.name, first->name) << id;
    EXPECT_EQ(rt::QueuePointer(*q), (first - expected.begin()) + 1) << id;
  }
}

// Records so large that a block holds only a few: adds by key and at the end, reads by position
// and by key, puts and deletes, mixed at random so that each read follows changes to the blocks
// before and after it, all checked against a plain vector of the same records.
TEST(QueueTest, MixedChangesAndReadsOfLargeRecordsAgreeWithAVector) {
  struct Wide {
    std::int32_t id = 0;
    std::string name;
    char payload[1000] = {};
  };
  // With 16 records to a block, a short list already spans several blocks. If the record's size or
  // the block size changes, this line fails instead of the test quietly covering less.
  static_assert(rt::RecordList<Wide>::kBlockCapacity == 16);
  std::mt19937 random(5);
  auto q = rt::QueueNew<Wide>();
  std::vector<Wide> expected;
  const auto byId = rt::By(&Wide::id);
  const auto less = [](const Wide& a, const Wide& b) { return a.id < b.id; };
  // Follows whether the vector is known to be in key order, since a keyed add on an unordered
  // queue sorts it first.
  bool sorted = false;
  // Must not be called while the vector is empty, as the remainder would divide by zero; the
  // choice of action below sees to that by forcing an add.
  const auto position = [&] { return static_cast<std::int32_t>(random() % expected.size()) + 1; };
  for (std::int32_t step = 0; step < 3000; ++step) {
    const std::uint32_t action = expected.empty() ? 0 : random() % 10;
    q->buffer = {static_cast<std::int32_t>(random() % 300), std::to_string(step)};
    if (action <= 2) {
      rt::QueueAddByKey(*q, byId);
      // A stable sort, because records with equal ids have to keep their order for the names to
      // agree later.
      if (!sorted) std::stable_sort(expected.begin(), expected.end(), less);
      sorted = true;
      const auto at = std::upper_bound(expected.begin(), expected.end(), q->buffer, less);
      ASSERT_EQ(rt::QueuePointer(*q), (at - expected.begin()) + 1) << step;
      expected.insert(at, q->buffer);
    } else if (action == 3) {
      rt::QueueAdd(*q);
      expected.push_back(q->buffer);
      // An append keeps the order unless its id is below that of the record before it. The size
      // test comes first because a single record has none before it.
      sorted = sorted && (expected.size() == 1 || !less(expected.back(), expected.end()[-2]));
    } else if (action <= 5) {
      const std::int32_t at = position();
      rt::QueueGetAt(*q, at);
      ASSERT_EQ(q->buffer.name, expected[at - 1].name) << step;
    } else if (action == 6) {
      const std::int32_t at = position();
      rt::QueueGetAt(*q, at);
      q->buffer.name += "put";  // the key stays, so the order holds
      rt::QueuePut(*q);
      expected[at - 1].name = q->buffer.name;
    } else if (action <= 8) {
      const std::int32_t at = position();
      rt::QueueGetAt(*q, at);
      rt::QueueDelete(*q);
      expected.erase(expected.begin() + (at - 1));
    } else {
      rt::QueueGetByKey(*q, byId);
      // A linear search, since the vector may be out of order at this point; it finds the first
      // match in queue order, as the keyed read must.
      const auto first = std::find_if(expected.begin(), expected.end(),
                                      [&](const Wide& r) { return r.id == q->buffer.id; });
      if (first == expected.end()) {
        ASSERT_EQ(rt::RuntimeErrorCode(), rt::ErrNoRecord) << step;
      } else {
        ASSERT_EQ(q->buffer.name, first->name) << step;
        ASSERT_EQ(rt::QueuePointer(*q), (first - expected.begin()) + 1) << step;
      }
    }
    ASSERT_EQ(rt::QueueCount(*q), static_cast<std::int32_t>(expected.size())) << step;
  }
  std::vector<std::string> names;
  for (const Wide& row : q->records) names.push_back(row.name);
  std::vector<std::string> expectedNames;
  for (const Wide& row : expected) expectedNames.push_back(row.name);
  EXPECT_EQ(names, expectedNames);
}

}  // namespace
