#pragma once
// The state behind a SettingsStore, shared by the value and batch logic and the opening steps.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/log.h"
#include "platform/store/instance_lock.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_database.h"
#include "platform/store/store_value.h"

namespace furrow {

struct SettingsStore::Impl {
  std::string path;
  InstanceLock lock;                  // released after the connection below is closed
  std::unique_ptr<StoreDatabase> db;  // null: memory only
  StoreMirror values;                 // what is on disk, plus the open batch's writes

  int batch_depth = 0;
  bool batch_clears = false;  // the batch starts with clearing every key
  StoreWrites batch_writes;   // written after that clearing
  StoreMirror before_batch;   // what the values go back to when the batch fails

  bool Write(std::string_view key, StoreValue value);
  bool Clear();
  void EndBatch();
};

// Log lines stay one line each, even when a key or an SQLite message holds a line break.
using log::OneLine;

}  // namespace furrow
