// A key-value store that lives only in memory: for tests and headless runs.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/key_value_store.h"
#include "engine/store_value.h"

namespace snackboard {

class MemoryKeyValueStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Nothing to persist, so it always succeeds.
    bool Save() override;
    uint64_t Revision() const override { return revision; }

private:
    std::unordered_map<std::string, StoreValue> values;  // read every frame: no ordered walk needed
    // Drawn from one counter for every store in the process, so a revision never names the state of
    // two stores: a reader keyed on it cannot mistake a replaced store for the one it read.
    static uint64_t NextRevision();
    uint64_t revision = NextRevision();
};

}  // namespace snackboard
