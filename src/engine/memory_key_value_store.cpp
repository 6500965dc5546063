// In-memory key-value store.
#include "engine/memory_key_value_store.h"

#include <atomic>

namespace snackboard {

// Keeps ints and strings in one hash map and stamps each write with a fresh revision, which
// readers can compare to notice changes. Setting an equal value or deleting an absent key also
// draws one, so a new number does not prove that a value differs.
uint64_t MemoryKeyValueStore::NextRevision() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: fetch_add alone makes the numbers unique, and no other data is
    // published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // A key holding a string reads as missing here, while HasKey still reports it.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    revision = NextRevision();
}

std::string MemoryKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    revision = NextRevision();
}

bool MemoryKeyValueStore::HasKey(const std::string& key) const { return values.count(key) > 0; }

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    values.erase(key);
    revision = NextRevision();
}

void MemoryKeyValueStore::DeleteAll() {
    values.clear();
    revision = NextRevision();
}

bool MemoryKeyValueStore::Save() { return true; }

}  // namespace snackboard
