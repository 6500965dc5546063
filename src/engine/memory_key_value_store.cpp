// In-memory key-value store.
#include "engine/memory_key_value_store.h"

namespace snackboard {

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    ++revision;
}

std::string MemoryKeyValueStore::GetString(const std::string& key,
                                           const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    ++revision;
}

bool MemoryKeyValueStore::HasKey(const std::string& key) const {
    return values.count(key) > 0;
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    values.erase(key);
    ++revision;
}

void MemoryKeyValueStore::DeleteAll() {
    values.clear();
    ++revision;
}

bool MemoryKeyValueStore::Save() {
    return true;
}

}  // namespace snackboard
