/*
 * Typed reads are answered from an in-memory map, and changes funnel through Write and Clear.
 * Outside a batch these apply the change to the database first and touch the map only once that
 * succeeded. Inside one they change the map at once and collect the pending work in a clear flag
 * plus a map of writes. The outermost CommitBatch hands both to the database as a single Apply,
 * while a failed commit or CancelBatch puts back the snapshot taken by the first BeginBatch.
 */
#include "platform/store/settings_store.h"

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/store/settings_store_impl.h"

namespace furrow {

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() {
  // A moved-from store has no impl_, so the pointer is tested before the depth.
  if (impl_ && impl_->batch_depth > 0) {
    log::Error(OneLine("settings store " + impl_->path + ": closed with a save still open; it was not written"));
  }
}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

namespace {

template <typename T>
const T* Find(const StoreMirror& values, std::string_view key) {
  auto it = values.find(key);
  // get_if yields null when the key holds another type, so a getter treats a type mismatch like an
  // absent key.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const std::int32_t* v = Find<std::int32_t>(impl_->values, key);
  return v ? *v : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  const float* v = Find<float>(impl_->values, key);
  return v ? *v : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  const std::string* v = Find<std::string>(impl_->values, key);
  return v ? *v : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const { return impl_->values.contains(key); }
std::size_t SettingsStore::KeyCount() const { return impl_->values.size(); }

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  return impl_->Write(key, value);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  // SQLite would store NaN as NULL, and a NaN read back into a position or a counter spreads
  // through everything it touches.
  if (std::isnan(value)) {
    log::Error(OneLine("settings store " + impl_->path + ": refused to store NaN under the key \"" +
                       std::string(key) + "\"; it keeps its old value"));
    return false;
  }
  return impl_->Write(key, value);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(key, std::string(value));
}

bool SettingsStore::DeleteAll() { return impl_->Clear(); }

bool SettingsStore::DeleteAllExcept(const std::vector<std::string_view>& kept) {
  // Copies, not references: Clear empties the map these entries come from.
  std::vector<std::pair<std::string, StoreValue>> keep;
  for (const auto& [key, value] : impl_->values)
    for (std::string_view prefix : kept)
      if (std::string_view(key).substr(0, prefix.size()) == prefix) {
        keep.emplace_back(key, value);
        // One matching prefix is enough; going on would add the key again for a second match.
        break;
      }
  BeginBatch();
  impl_->Clear();
  for (auto& [key, value] : keep) impl_->Write(key, std::move(value));
  return CommitBatch();
}

bool SettingsStore::Impl::Write(std::string_view key, StoreValue value) {
  auto it = values.find(key);
  // After a Clear in the same batch the map is empty, so rewriting an old value is not mistaken
  // for a repeat and still joins the batch.
  if (it != values.end() && SameValue(it->second, value)) {
    // Already stored (or already part of the open batch): no transaction for nothing.
    return batch_depth > 0 || db != nullptr;
  }
  if (batch_depth > 0) {
    batch_writes.insert_or_assign(std::string(key), value);
  } else if (db) {
    StoreWrites one;
    one.emplace(std::string(key), value);
    std::string error;
    if (!db->Apply(false, one, error)) {
      log::Error(OneLine("settings store " + path + ": saving \"" + std::string(key) + "\" failed (" +
                         error + "); it keeps its old value"));
      return false;
    }
  }
  // The iterator from the top is still valid, since nothing has changed the map since the lookup.
  if (it != values.end()) {
    it->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
  return batch_depth > 0 || db != nullptr;
}

bool SettingsStore::Impl::Clear() {
  if (batch_depth > 0) {
    batch_clears = true;
    // Writes made earlier in the batch are dropped because Apply clears before it writes. Setting
    // a, clearing, then setting b leaves a clear and b alone to be stored.
    batch_writes.clear();
    values.clear();
    return true;
  }
  if (db) {
    std::string error;
    if (!db->Apply(true, {}, error)) {
      log::Error(OneLine("settings store " + path + ": clearing failed (" + error + "); every key keeps its value"));
      return false;
    }
  }
  values.clear();
  return db != nullptr;
}

void SettingsStore::BeginBatch() {
  // Only the step from depth 0 to 1 takes the snapshot, so a nested batch cannot replace it with
  // half-changed values.
  if (impl_->batch_depth++ == 0) impl_->before_batch = impl_->values;
}

bool SettingsStore::CommitBatch() {
  Impl& s = *impl_;
  if (s.batch_depth == 0) {
    log::Error("settings store " + s.path + ": a save was committed that was never begun");
    return false;
  }
  // With two BeginBatch calls, the first commit takes the depth from 2 to 1 and returns here; the
  // second reaches 0 and writes.
  if (--s.batch_depth > 0) return true;  // the enclosing batch writes it
  if (!s.db) {
    s.EndBatch();  // memory only: the values stay for this session, nothing is saved
    return false;
  }
  if (!s.batch_clears && s.batch_writes.empty()) {
    s.EndBatch();
    return true;
  }
  std::string error;
  if (s.db->Apply(s.batch_clears, s.batch_writes, error)) {
    s.EndBatch();
    return true;
  }
  // Built before EndBatch, which resets the flag and the count it reports.
  const std::string what = (s.batch_clears ? "clearing the store and saving " : "saving ") +
                           std::to_string(s.batch_writes.size()) + " values";
  s.values = std::move(s.before_batch);
  s.EndBatch();
  log::Error(OneLine("settings store " + s.path + ": " + what + " failed (" + error +
                     "); the previous save is kept and this one is not stored"));
  return false;
}

void SettingsStore::CancelBatch() {
  Impl& s = *impl_;
  if (s.batch_depth == 0) return;
  // The snapshot must be taken back before EndBatch empties it. The depth drops to 0 from any
  // nesting, so an enclosing CommitBatch then finds no open batch and returns false.
  s.values = std::move(s.before_batch);
  s.EndBatch();
}

void SettingsStore::Impl::EndBatch() {
  batch_depth = 0;
  batch_clears = false;
  batch_writes.clear();
  before_batch.clear();
}

bool SettingsStore::InBatch() const { return impl_->batch_depth > 0; }
bool SettingsStore::IsPersistent() const { return impl_->db != nullptr; }
const std::string& SettingsStore::path() const { return impl_->path; }

}  // namespace furrow
