#include "calendar/ics/sync_rules.h"

#include <optional>
#include <set>
#include <string_view>

#include "calendar/schedule.h"

namespace qel {

namespace {

constexpr size_t kDateKeyLength = 7;  // DDMMMYY

bool Dated(std::string_view line) { return DateOfEntry(line, 2000).has_value(); }

std::string_view DateKey(std::string_view line) { return line.substr(0, kDateKeyLength); }

std::string_view TextAfterDate(std::string_view line) {
  return line.size() > kDateKeyLength ? line.substr(kDateKeyLength) : std::string_view();
}

// The schedule's lines as a pool the items take their lines from. A line
// held once stands for every item that gives it; any other line is taken
// by one item a copy.
class LinePool {
 public:
  LinePool(const std::vector<std::string>& here, const std::function<bool(const std::string&)>& held_once)
      : held_once_(held_once) {
    for (const std::string& line : here) {
      if (count_[line]++ == 0) order_.push_back(line);
    }
  }

  bool HeldOnce(const std::string& line) const { return held_once_ && held_once_(line); }
  int Count(const std::string& line) const {
    const auto it = count_.find(line);
    return it == count_.end() ? 0 : it->second;
  }
  // Copies no item has taken yet.
  int Free(const std::string& line) const {
    const auto it = taken_.find(line);
    return Count(line) - (it == taken_.end() ? 0 : it->second);
  }
  // Takes a copy for an item: false when the schedule has none left for it
  // (a line held once is there for every item while it is there).
  bool Take(const std::string& line) {
    if (HeldOnce(line)) {
      if (Count(line) == 0) return false;
      taken_[line] = 1;
      ++holders_[line];
      return true;
    }
    if (Free(line) <= 0) return false;
    ++taken_[line];
    return true;
  }
  // How many items took a line held once.
  int Holders(const std::string& line) const {
    const auto it = holders_.find(line);
    return it == holders_.end() ? 0 : it->second;
  }
  // Whether an item could take all of `lines` at once.
  bool CouldTakeAll(const std::vector<SyncLine>& lines) const {
    std::map<std::string, int> wanted;
    for (const SyncLine& line : lines) {
      if (HeldOnce(line.text) ? Count(line.text) == 0 : ++wanted[line.text] > Free(line.text)) return false;
    }
    return true;
  }
  // Lines no item took, each copy once, in the schedule's order.
  std::vector<std::string> Untaken() const {
    std::vector<std::string> lines;
    for (const std::string& line : order_) {
      for (int n = Free(line); n > 0; --n) lines.push_back(line);
    }
    return lines;
  }

 private:
  const std::function<bool(const std::string&)>& held_once_;
  std::map<std::string, int> count_;
  std::map<std::string, int> taken_;
  std::map<std::string, int> holders_;
  std::vector<std::string> order_;
};

enum class Side { kSame, kChanged, kGone };

// A known record as the schedule shows it now: which of its lines are
// still there, and the line each missing one was edited into, if any.
struct HereNow {
  std::vector<bool> present;
  std::vector<std::optional<std::string>> edited;
  Side side = Side::kSame;
  bool settled = false;  // both sides already agree on the item's new version
};

class Planner {
 public:
  explicit Planner(const SyncInputs& inputs) : in_(inputs), pool_(inputs.here, inputs.held_once) {
    for (const SyncRecord& record : in_.known) known_names_.insert(record.name);
  }

  SyncPlan Plan() {
    now_.resize(in_.known.size());
    TakeWhatIsStillHere();
    AdoptItemsAlreadyHere();
    SettleAgreedChanges();
    PairEdits();
    for (size_t i = 0; i < in_.known.size(); ++i) Decide(in_.known[i], now_[i]);
    for (const std::string& line : pool_.Untaken()) {
      NewItemOfLine(line);
      ++plan_.counts.added_there;
    }
    for (const auto& [name, item] : in_.there) {
      if (Known(name) || adopted_.contains(name)) continue;
      plan_.records.push_back({name, item.uid, item.stamp, item.lines, item.series});
      plan_.counts.added_here += static_cast<int>(item.lines.size());
    }
    ScheduleFollows();
    return std::move(plan_);
  }

 private:
  bool Known(const std::string& name) const { return known_names_.contains(name); }

  const VdirNow* There(const SyncRecord& record) const {
    const auto it = in_.there.find(record.name);
    return it == in_.there.end() ? nullptr : &it->second;
  }

  Side ThereSide(const SyncRecord& record) const {
    const VdirNow* item = There(record);
    if (item == nullptr) return Side::kGone;
    return item->read ? Side::kChanged : Side::kSame;
  }

  void TakeWhatIsStillHere() {
    for (size_t i = 0; i < in_.known.size(); ++i) {
      const SyncRecord& record = in_.known[i];
      HereNow& now = now_[i];
      now.edited.resize(record.lines.size());
      for (const SyncLine& line : record.lines) now.present.push_back(pool_.Take(line.text));
    }
  }

  // An item changed there whose new lines are all here already (the
  // lines it kept, and new ones no item holds), and whose lines left out
  // are here for another item: the schedule has the change, as after a
  // sync stopped before it wrote its state.
  void SettleAgreedChanges() {
    for (size_t i = 0; i < in_.known.size(); ++i) {
      const SyncRecord& record = in_.known[i];
      if (ThereSide(record) != Side::kChanged) continue;
      const VdirNow& item = *There(record);
      std::map<std::string, int> kept;
      for (size_t l = 0; l < record.lines.size(); ++l) {
        if (now_[i].present[l]) ++kept[record.lines[l].text];
      }
      std::vector<SyncLine> extra;
      for (const SyncLine& line : item.lines) {
        if (kept[line.text] > 0) {
          --kept[line.text];
        } else {
          extra.push_back(line);
        }
      }
      bool all_kept_in_new = true;
      for (const auto& [text, left] : kept) {
        all_kept_in_new = all_kept_in_new && (left == 0 || HeldByAnother(text));
      }
      if (!all_kept_in_new || !pool_.CouldTakeAll(extra)) continue;
      for (const SyncLine& line : extra) pool_.Take(line.text);
      now_[i].settled = true;
    }
  }

  // An item new there whose lines are all here: the same entry made on
  // both sides, or an item this sync wrote before it was stopped.
  void AdoptItemsAlreadyHere() {
    for (const auto& [name, item] : in_.there) {
      if (Known(name) || !pool_.CouldTakeAll(item.lines)) continue;
      for (const SyncLine& line : item.lines) pool_.Take(line.text);
      adopted_.insert(name);
      plan_.records.push_back({name, item.uid, item.stamp, item.lines, item.series});
    }
  }

  // A line edited in the calendar is gone and a new one is there: a dated
  // line keeps its date when its text is edited, or its text when it is
  // moved to another date. Notes are not paired: an edited note is a
  // deleted one and a new one.
  std::optional<std::string> EditOf(const std::string& missing) {
    if (!Dated(missing)) return std::nullopt;
    const std::vector<std::string> candidates = pool_.Untaken();
    for (const bool by_date : {true, false}) {
      for (const std::string& line : candidates) {
        if (!Dated(line)) continue;
        const bool pairs = by_date ? DateKey(line) == DateKey(missing) : TextAfterDate(line) == TextAfterDate(missing);
        if (pairs && pool_.Take(line)) return line;
      }
    }
    return std::nullopt;
  }

  void PairEdits() {
    for (size_t i = 0; i < in_.known.size(); ++i) {
      const SyncRecord& record = in_.known[i];
      HereNow& now = now_[i];
      if (now.settled) continue;
      bool any_present = false;
      bool any_missing = false;
      bool any_edited = false;
      for (size_t l = 0; l < record.lines.size(); ++l) {
        if (now.present[l]) {
          any_present = true;
          continue;
        }
        any_missing = true;
        now.edited[l] = EditOf(record.lines[l].text);
        any_edited = any_edited || now.edited[l].has_value();
      }
      if (!any_missing) {
        now.side = Side::kSame;
      } else {
        now.side = any_present || any_edited ? Side::kChanged : Side::kGone;
      }
    }
  }

  bool HeldByAnother(const std::string& line) const { return pool_.HeldOnce(line) && pool_.Holders(line) > 1; }

  size_t AddRecord(SyncRecord record) {
    plan_.records.push_back(std::move(record));
    return plan_.records.size() - 1;
  }

  void NewItemOfLine(const std::string& line) {
    const std::string uid = in_.new_uid();
    const std::string name = uid + ".ics";
    const size_t record = AddRecord({name, uid, {}, {{line, ""}}, false});
    plan_.writes.push_back({ItemWrite::Kind::kFromLines, name, uid, {line}, {}, {}, record});
  }

  void TakeVersionThere(const SyncRecord& record) {
    const VdirNow& item = *There(record);
    AddRecord({record.name, item.uid.empty() ? record.uid : item.uid, item.stamp, item.lines, item.series});
  }

  // The record's lines as the schedule has them now: those still there and
  // those edited, in the record's order.
  static std::vector<SyncLine> LinesNow(const SyncRecord& record, const HereNow& now) {
    std::vector<SyncLine> lines;
    for (size_t l = 0; l < record.lines.size(); ++l) {
      if (now.present[l]) lines.push_back(record.lines[l]);
      if (now.edited[l]) lines.push_back({*now.edited[l], record.lines[l].occurrence});
    }
    return lines;
  }

  void EditedHere(const SyncRecord& record, const HereNow& now, const ItemStamp& stamp) {
    if (record.series) {
      EditSeries(record, now, stamp);
      return;
    }
    // A single item is written anew from its line; an item that gave
    // several lines (days of a multi-day event) keeps the first, and each
    // other that no other item holds becomes an item of its own, written
    // first: a sync stopped between finds them and does not make them again.
    const std::vector<SyncLine> lines = LinesNow(record, now);
    for (size_t l = 1; l < lines.size(); ++l) {
      if (!HeldByAnother(lines[l].text)) NewItemOfLine(lines[l].text);
    }
    const size_t index = AddRecord({record.name, record.uid, stamp, {lines.front()}, false});
    plan_.writes.push_back({ItemWrite::Kind::kFromLines, record.name, record.uid, {lines.front().text}, {}, {}, index});
  }

  // An occurrence edited here becomes an override of it, one deleted an
  // exception; a line of the series that is no occurrence (the note of a
  // rule beyond the years shown) has no place in it: edited, it becomes an
  // item of its own.
  void EditSeries(const SyncRecord& record, const HereNow& now, const ItemStamp& stamp) {
    ItemWrite write{ItemWrite::Kind::kSeriesEdit, record.name, record.uid, {}, {}, {}, 0};
    SyncRecord next{record.name, record.uid, stamp, {}, true};
    for (size_t l = 0; l < record.lines.size(); ++l) {
      const SyncLine& line = record.lines[l];
      if (now.present[l]) {
        next.lines.push_back(line);
      } else if (line.occurrence.empty()) {
        if (now.edited[l]) NewItemOfLine(*now.edited[l]);
      } else if (now.edited[l]) {
        write.overrides.emplace_back(line.occurrence, *now.edited[l]);
        next.lines.push_back({*now.edited[l], line.occurrence});
      } else {
        write.exceptions.push_back(line.occurrence);
      }
    }
    const bool writes = !write.overrides.empty() || !write.exceptions.empty();
    write.record = AddRecord(std::move(next));
    if (writes) plan_.writes.push_back(std::move(write));
  }

  void Decide(const SyncRecord& record, const HereNow& now) {
    const Side there = ThereSide(record);
    const VdirNow* item = There(record);
    if (now.settled) {
      TakeVersionThere(record);
      return;
    }
    switch (there) {
      case Side::kSame:
        if (now.side == Side::kSame) {
          SyncRecord same = record;
          same.stamp = item->stamp;
          AddRecord(std::move(same));
        } else if (now.side == Side::kChanged) {
          EditedHere(record, now, item->stamp);
          ++plan_.counts.changed_there;
        } else {
          plan_.deletes.push_back(record.name);
          ++plan_.counts.deleted_there;
        }
        return;
      case Side::kChanged:
        // Deleted here and changed there: the change wins. Changed on both
        // sides: the version there keeps the item, the one here gets an item
        // of its own.
        TakeVersionThere(record);
        if (now.side == Side::kChanged) {
          for (const std::optional<std::string>& edited : now.edited) {
            if (edited) NewItemOfLine(*edited);
          }
          ++plan_.counts.both_changed;
        } else {
          ++plan_.counts.changed_here;
        }
        return;
      case Side::kGone:
        // Changed here and deleted there: the lines edited here stay and go
        // back as items of their own.
        for (const std::optional<std::string>& edited : now.edited) {
          if (!edited) continue;
          NewItemOfLine(*edited);
          ++plan_.counts.added_there;
        }
        if (now.side == Side::kSame) ++plan_.counts.deleted_here;
        return;
    }
  }

  // The schedule after the sync holds the lines of every record: a line
  // held once once, any other as often as the records give it.
  void ScheduleFollows() {
    std::map<std::string, int> wanted;
    std::vector<std::string> order;
    for (const SyncRecord& record : plan_.records) {
      for (const SyncLine& line : record.lines) {
        int& count = wanted[line.text];
        if (count == 0) order.push_back(line.text);
        count = pool_.HeldOnce(line.text) ? 1 : count + 1;
      }
    }
    for (const std::string& line : in_.here) {
      const auto it = wanted.find(line);
      if (it != wanted.end() && it->second > 0) {
        --it->second;
      } else {
        plan_.remove_here.push_back(line);
      }
    }
    for (const std::string& line : order) {
      for (int n = wanted[line]; n > 0; --n) plan_.add_here.push_back(line);
    }
  }

  const SyncInputs& in_;
  LinePool pool_;
  std::vector<HereNow> now_;
  std::set<std::string> known_names_;
  std::set<std::string> adopted_;
  SyncPlan plan_;
};

}  // namespace

SyncPlan PlanSync(const SyncInputs& inputs) { return Planner(inputs).Plan(); }

}  // namespace qel
