// The sync's decisions on a small world of schedule lines and vdir items:
// a first sync, changes on either side or both, then the sync under test.
// Each case is checked three ways: what the second sync makes of the two
// sides, that a third sync then finds nothing to do, and that the second
// sync stopped after any one of its writes and run again ends the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/ics/sync_rules.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

using Lines = std::vector<std::string>;

// Plays whole syncs in memory, with no files. World holds the schedule lines, the vdir items and
// the state of the last finished sync; Sync turns them into SyncInputs, lets PlanSync decide and
// carries out the plan write by write. Prepared runs a first sync, so that a state exists, and
// then applies the edits of a Case to either side. The two tests compare what the next syncs
// leave, sorted and without file names. Dated tells lines held once from notes, which may be there
// twice.
bool Dated(const std::string& line) { return DateOfEntry(line, 2026).has_value(); }

struct Item {
  std::string uid;
  std::vector<SyncLine> lines;
  bool series = false;
  // Set by World::PutThere from a rising counter. It takes the part of the file's stamp, so an
  // item counts as changed when it was put again, even with the same lines.
  uint64_t version = 0;
};

// Both sides and the state between them. A dated line is held once, as the
// store holds it.
struct World {
  Lines here;
  std::map<std::string, Item> there;
  // The records of the last sync that ran to its end. A stopped sync leaves them as they were.
  std::vector<SyncRecord> state;
  uint64_t versions = 0;
  // Numbers the UIDs of new items. The row "deleted on both sides" relies on it: its note becomes
  // the first new item, which it then deletes as u1.ics.
  int uids = 0;

  // Made from the version alone, so two stamps of an item agree exactly when it was not put again
  // in between.
  ItemStamp StampOf(const Item& item) const { return {item.version, static_cast<int64_t>(item.version), 1, item.version}; }

  void AddHere(const std::string& line) {
    if (Dated(line) && std::find(here.begin(), here.end(), line) != here.end()) return;
    here.push_back(line);
  }
  // Takes out the first equal line only, so one of two equal notes stays. A line that is not there
  // changes nothing.
  void RemoveHere(const std::string& line) {
    const auto it = std::find(here.begin(), here.end(), line);
    if (it != here.end()) here.erase(it);
  }
  void PutThere(const std::string& name, Item item) {
    item.version = ++versions;
    there[name] = std::move(item);
  }

  // One sync, stopped after `stop_after` of its writes (-1: whole): the
  // vdir's items, then the schedule, then the state. `steps` learns how
  // many writes the whole sync makes.
  SyncCounts Sync(int stop_after = -1, int* steps = nullptr) {
    SyncInputs in;
    in.known = state;
    for (const auto& [name, item] : there) {
      bool same = false;
      // An item is unchanged when the state has a record of its name with the same stamp. New
      // items and items put again since then fail this test.
      for (const SyncRecord& record : state) same = same || (record.name == name && record.stamp.SameFile(StampOf(item)));
      // An unchanged item is passed without its lines, so the plan has to take them from the
      // record in `known`. Only changed items bring their lines along.
      in.there[name] = {item.uid, StampOf(item), !same, same ? std::vector<SyncLine>() : item.lines, item.series};
    }
    in.here = here;
    in.held_once = Dated;
    in.new_uid = [this] { return "u" + std::to_string(++uids); };
    SyncPlan plan = PlanSync(in);
    // The schedule and the state count as one write each, hence the 2. One item written and none
    // deleted makes 3 steps.
    if (steps != nullptr) *steps = static_cast<int>(plan.writes.size() + plan.deletes.size()) + 2;
    int done = 0;
    // Asked before each write. With stop_after 1 the first call compares 0 with 1 and lets the
    // write through; the second compares 1 with 1 and stops. With -1 nothing is counted.
    const auto stop = [&] { return stop_after >= 0 && done++ >= stop_after; };
    for (const ItemWrite& write : plan.writes) {
      if (stop()) return plan.counts;
      // The write names its record by index, and the item's lines and series flag come from there,
      // so the item and the record cannot differ.
      SyncRecord& record = plan.records[write.record];
      PutThere(write.name, {write.uid, record.lines, record.series});
      // Taken after the item was put, as that gives it a new version. With the older stamp in the
      // record the next sync would see this write as a change on the phone.
      record.stamp = StampOf(there[write.name]);
    }
    for (const std::string& name : plan.deletes) {
      if (stop()) return plan.counts;
      there.erase(name);
    }
    if (stop()) return plan.counts;
    // Removals go before additions. The other way round, a dated line in both lists would be lost:
    // AddHere would skip it as already there, and RemoveHere would then take it out.
    for (const std::string& line : plan.remove_here) RemoveHere(line);
    for (const std::string& line : plan.add_here) AddHere(line);
    // Stopping here leaves both sides changed and the state old, the hardest point for the sync
    // that follows.
    if (stop()) return plan.counts;
    // Comes last, so that the state never claims a write that was not made. A sync stopped earlier
    // is compared with the old records when it is run again.
    state = plan.records;
    return plan.counts;
  }

  Lines HereSorted() const {
    Lines lines = here;
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // Each item as its lines joined by " | ", the items sorted: what the
  // phone shows, whatever the files are called.
  Lines ThereSorted() const {
    Lines items;
    for (const auto& [name, item] : there) {
      std::string text;
      for (const SyncLine& line : item.lines) {
        // The choir series becomes "05JAN27  17:00 Choir @20270105T170000 | 12JAN27 ..." in one
        // string. An item without lines becomes an empty string and still counts as an item.
        text += (text.empty() ? "" : " | ") + line.text;
        if (!line.occurrence.empty()) text += " @" + line.occurrence;
      }
      items.push_back(text);
    }
    std::sort(items.begin(), items.end());
    return items;
  }
};

// A change in the calendar: from "" adds `to`, to "" deletes `from`.
struct Edit {
  std::string from;
  std::string to;
};

// A change on the phone: the item of that name gets these lines (none:
// deleted; a name it did not have: a new item).
struct PhoneEdit {
  std::string name;
  std::vector<SyncLine> lines;
  bool series = false;
};

// `here` and `phone` are the two sides before the first sync, the edits come after it, and the
// `_after` lists are what the second sync must leave. Both lists have to be written in sorted
// order, since the results are sorted before they are compared.
struct Case {
  const char* name;
  Lines here;                     // before the first sync
  std::vector<PhoneEdit> phone;   // items before the first sync
  std::vector<Edit> edits_here;   // between the first and the second sync
  std::vector<PhoneEdit> edits_there;
  Lines here_after;   // sorted
  Lines there_after;  // sorted, as ThereSorted
  // How many conflicts the second sync has to report. Edits on both sides that end in the same
  // line are none, so that row leaves it at 0.
  int both_changed = 0;
};

// Only the name is printed; GoogleTest would otherwise show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The empty occurrence marks a line that belongs to no series.
std::vector<SyncLine> Single(const std::string& line) { return {{line, ""}}; }

// The second value of each line is the key of its date in the series. It stays as it is when the
// line is edited or moved, which is how an override is matched to its date.
const std::vector<SyncLine> kChoir = {{"05JAN27  17:00 Choir", "20270105T170000"},
                                      {"12JAN27  17:00 Choir", "20270112T170000"},
                                      {"19JAN27  17:00 Choir", "20270119T170000"}};

// Changes the text and keeps the key, as an override made on the phone does. `at` must be below 3.
std::vector<SyncLine> ChoirWith(size_t at, const std::string& text) {
  std::vector<SyncLine> lines = kChoir;
  lines[at].text = text;
  return lines;
}

std::vector<SyncLine> ChoirWithout(size_t at) {
  std::vector<SyncLine> lines = kChoir;
  lines.erase(lines.begin() + static_cast<long>(at));
  return lines;
}

// Empty lines mean a deletion here, so an item that exists but gives no line cannot be made this
// way; Prepared puts such an item itself.
void ApplyPhone(World& world, const PhoneEdit& edit) {
  if (edit.lines.empty()) {
    world.there.erase(edit.name);
    return;
  }
  const auto it = world.there.find(edit.name);
  // An edit keeps the item's UID, while an item new to the vdir gets its file name as UID.
  const std::string uid = it != world.there.end() ? it->second.uid : edit.name;
  world.PutThere(edit.name, {uid, edit.lines, edit.series});
}

void ApplyHere(World& world, const Edit& edit) {
  if (!edit.from.empty()) world.RemoveHere(edit.from);
  if (!edit.to.empty()) world.AddHere(edit.to);
}

// In "both edited" the state knows "Dentist", the schedule has "(mine)" and p1.ics has "(phone)".
// Neither side matches the record, so both lines are kept on both sides and one conflict is
// counted. If only one side had changed, its line would simply replace the other.
const Case kCases[] = {
    {"added here: an item there", {"05JAN27  Dentist"}, {}, {{"", "06JAN27  Haircut"}}, {},
     {"05JAN27  Dentist", "06JAN27  Haircut"}, {"05JAN27  Dentist", "06JAN27  Haircut"}},
    {"added there: a line here", {}, {{"p1.ics", Single("05JAN27  Dentist")}}, {},
     {{"p2.ics", Single("*Buy milk")}}, {"*Buy milk", "05JAN27  Dentist"}, {"*Buy milk", "05JAN27  Dentist"}},
    {"edited here: the item follows", {"05JAN27  Dentist"}, {}, {{"05JAN27  Dentist", "05JAN27  Dentist at 10"}}, {},
     {"05JAN27  Dentist at 10"}, {"05JAN27  Dentist at 10"}},
    {"moved here: the item follows", {"05JAN27  Dentist"}, {}, {{"05JAN27  Dentist", "07JAN27  Dentist"}}, {},
     {"07JAN27  Dentist"}, {"07JAN27  Dentist"}},
    {"edited there: the line follows", {}, {{"p1.ics", Single("05JAN27  Dentist")}}, {},
     {{"p1.ics", Single("05JAN27  10:00 Dentist")}}, {"05JAN27  10:00 Dentist"}, {"05JAN27  10:00 Dentist"}},
    {"deleted here: deleted there", {"05JAN27  Dentist", "*Milk"}, {}, {{"*Milk", ""}}, {}, {"05JAN27  Dentist"},
     {"05JAN27  Dentist"}},
    {"deleted there: deleted here", {}, {{"p1.ics", Single("05JAN27  Dentist")}, {"p2.ics", Single("*Milk")}}, {},
     {{"p2.ics", {}}}, {"05JAN27  Dentist"}, {"05JAN27  Dentist"}},
    {"deleted on both sides", {"*Milk"}, {}, {{"*Milk", ""}}, {{"u1.ics", {}}}, {}, {}},
    {"both edited: both kept", {}, {{"p1.ics", Single("05JAN27  Dentist")}},
     {{"05JAN27  Dentist", "05JAN27  Dentist (mine)"}}, {{"p1.ics", Single("05JAN27  Dentist (phone)")}},
     {"05JAN27  Dentist (mine)", "05JAN27  Dentist (phone)"}, {"05JAN27  Dentist (mine)", "05JAN27  Dentist (phone)"},
     1},
    {"both edited alike: nothing doubles", {}, {{"p1.ics", Single("05JAN27  Dentist")}},
     {{"05JAN27  Dentist", "05JAN27  Dentist at 10"}}, {{"p1.ics", Single("05JAN27  Dentist at 10")}},
     {"05JAN27  Dentist at 10"}, {"05JAN27  Dentist at 10"}},
    {"deleted here, edited there: the edit wins", {}, {{"p1.ics", Single("05JAN27  Dentist")}},
     {{"05JAN27  Dentist", ""}}, {{"p1.ics", Single("06JAN27  Dentist")}}, {"06JAN27  Dentist"}, {"06JAN27  Dentist"}},
    {"edited here, deleted there: the edit wins", {}, {{"p1.ics", Single("05JAN27  Dentist")}},
     {{"05JAN27  Dentist", "05JAN27  Dentist at 10"}}, {{"p1.ics", {}}}, {"05JAN27  Dentist at 10"},
     {"05JAN27  Dentist at 10"}},
    {"the same entry added on both sides: one", {}, {}, {{"", "05JAN27  Dentist"}},
     {{"p1.ics", Single("05JAN27  Dentist")}}, {"05JAN27  Dentist"}, {"05JAN27  Dentist"}},
    {"a note twice: two items", {"*Milk", "*Milk"}, {}, {}, {}, {"*Milk", "*Milk"}, {"*Milk", "*Milk"}},
    {"one note of two deleted here: one item deleted", {"*Milk", "*Milk"}, {}, {{"*Milk", ""}}, {}, {"*Milk"},
     {"*Milk"}},
    {"two items of one dated line: both stay", {}, {{"p1.ics", Single("05JAN27  Dentist")},
                                                    {"p2.ics", Single("05JAN27  Dentist")}},
     {}, {}, {"05JAN27  Dentist"}, {"05JAN27  Dentist", "05JAN27  Dentist"}},
    {"an occurrence edited here: an override", {}, {{"p1.ics", kChoir, true}},
     {{"12JAN27  17:00 Choir", "12JAN27  18:00 Choir"}}, {},
     {"05JAN27  17:00 Choir", "12JAN27  18:00 Choir", "19JAN27  17:00 Choir"},
     {"05JAN27  17:00 Choir @20270105T170000 | 12JAN27  18:00 Choir @20270112T170000 | "
      "19JAN27  17:00 Choir @20270119T170000"}},
    {"an occurrence deleted here: an exception", {}, {{"p1.ics", kChoir, true}}, {{"12JAN27  17:00 Choir", ""}}, {},
     {"05JAN27  17:00 Choir", "19JAN27  17:00 Choir"},
     {"05JAN27  17:00 Choir @20270105T170000 | 19JAN27  17:00 Choir @20270119T170000"}},
    {"an occurrence moved here: an override", {}, {{"p1.ics", kChoir, true}},
     {{"12JAN27  17:00 Choir", "13JAN27  17:00 Choir"}}, {},
     {"05JAN27  17:00 Choir", "13JAN27  17:00 Choir", "19JAN27  17:00 Choir"},
     {"05JAN27  17:00 Choir @20270105T170000 | 13JAN27  17:00 Choir @20270112T170000 | "
      "19JAN27  17:00 Choir @20270119T170000"}},
    {"every occurrence deleted here: the series deleted", {}, {{"p1.ics", kChoir, true}},
     {{"05JAN27  17:00 Choir", ""}, {"12JAN27  17:00 Choir", ""}, {"19JAN27  17:00 Choir", ""}}, {}, {}, {}},
    {"series edited there: its lines follow", {}, {{"p1.ics", kChoir, true}}, {},
     {{"p1.ics", ChoirWithout(0), true}}, {"12JAN27  17:00 Choir", "19JAN27  17:00 Choir"},
     {"12JAN27  17:00 Choir @20270112T170000 | 19JAN27  17:00 Choir @20270119T170000"}},
    {"series edited on both sides: the phone's series, my occurrence as its own", {}, {{"p1.ics", kChoir, true}},
     {{"12JAN27  17:00 Choir", "12JAN27  18:00 Choir"}}, {{"p1.ics", ChoirWith(0, "05JAN27  17:30 Choir"), true}},
     {"05JAN27  17:30 Choir", "12JAN27  17:00 Choir", "12JAN27  18:00 Choir", "19JAN27  17:00 Choir"},
     {"05JAN27  17:30 Choir @20270105T170000 | 12JAN27  17:00 Choir @20270112T170000 | "
      "19JAN27  17:00 Choir @20270119T170000",
      "12JAN27  18:00 Choir"},
     1},
    {"a multi-day event's day edited here: the rest as items of their own", {},
     {{"p1.ics", {{"08FEB27  Ski", ""}, {"09FEB27  Ski", ""}, {"10FEB27  Ski", ""}}}},
     {{"09FEB27  Ski", "09FEB27  Ski (rest day)"}}, {}, {"08FEB27  Ski", "09FEB27  Ski (rest day)", "10FEB27  Ski"},
     {"08FEB27  Ski", "09FEB27  Ski (rest day)", "10FEB27  Ski"}},
    {"an item that gives no line stays there", {"*Milk"}, {{"p1.ics", {}}}, {{"", "*Bread"}}, {},
     {"*Bread", "*Milk"}, {"", "*Bread", "*Milk"}},
};

class SyncRules : public testing::TestWithParam<Case> {};

// Brings a row to the point just before the sync under test.
World Prepared(const Case& c) {
  World world;
  for (const std::string& line : c.here) world.here.push_back(line);
  for (const PhoneEdit& item : c.phone) {
    if (item.lines.empty()) {
      // Put directly, because ApplyPhone would read the empty lines as a deletion and the item
      // would never exist.
      world.PutThere(item.name, {item.name, {}, false});
    } else {
      ApplyPhone(world, item);
    }
  }
  // Gives the world its state. Without it the sync under test could not tell an edited line from a
  // new one, or a deleted line from one never there.
  world.Sync();
  for (const Edit& edit : c.edits_here) ApplyHere(world, edit);
  for (const PhoneEdit& edit : c.edits_there) ApplyPhone(world, edit);
  return world;
}

TEST_P(SyncRules, BothSidesAfterTheSync) {
  const Case& c = GetParam();
  World world = Prepared(c);
  const SyncCounts counts = world.Sync();
  EXPECT_EQ(world.HereSorted(), c.here_after);
  EXPECT_EQ(world.ThereSorted(), c.there_after);
  // Counted by the second sync only; the one that follows is judged by what it leaves.
  EXPECT_EQ(counts.both_changed, c.both_changed);

  const std::vector<SyncRecord> settled = world.state;
  const Lines here = world.here;
  const std::map<std::string, Item> there = world.there;
  // The edits are settled by now, so this sync must change nothing. A stamp or line recorded
  // wrongly above would show here as a line doubled, removed or brought back.
  world.Sync();
  // Compared unsorted, so even a line taken out and added again would be noticed if it changed its
  // place.
  EXPECT_EQ(world.here, here) << "a second sync changed the schedule";
  EXPECT_EQ(world.ThereSorted(), c.there_after) << "a second sync changed the vdir";
  EXPECT_EQ(world.there.size(), there.size());
}

TEST_P(SyncRules, StoppedAnywhereAndRunAgain) {
  const Case& c = GetParam();
  World whole = Prepared(c);
  // A copy by value of both sides and the state, so each stop below starts from the same point.
  const World before = whole;
  int steps = 0;
  // Serves twice: it gives the result the stopped runs must reach, and the number of steps to stop
  // at.
  whole.Sync(-1, &steps);
  // Stop 0 makes no write at all, and steps - 1 makes all but the state. Stopping after `steps`
  // writes would be the whole sync again, so the loop ends before it.
  for (int stop = 0; stop < steps; ++stop) {
    World stopped = before;
    stopped.uids = 100;  // the new items of the two runs get UIDs of their own
    stopped.Sync(stop);
    // Run to its end on what the stopped sync left, with the state still the one from before.
    // Items already written look changed to it and must be recognised, not added once more.
    stopped.Sync();
    EXPECT_EQ(stopped.HereSorted(), whole.HereSorted()) << "stopped after " << stop << " writes";
    // The new items of the two worlds have different names and UIDs, which ThereSorted leaves out,
    // so only what the items hold is compared.
    EXPECT_EQ(stopped.ThereSorted(), whole.ThereSorted()) << "stopped after " << stop << " writes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncRules, testing::ValuesIn(kCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
