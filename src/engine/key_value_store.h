// The persistent key-value store the game keeps coins, level, tutorial and settings in.
#pragma once

#include <cstdint>
#include <string>

namespace snackboard {

// Each key holds either an int or a string. Reading a key as the other type, or a missing key,
// gives the default. Writes are visible at once but only durable after Save().
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // True once every write so far is durable.
    virtual bool Save() = 0;
    // Changes with every write or delete: readers that poll a value every frame can skip the
    // lookup while it stays the same.
    virtual uint64_t Revision() const = 0;
};

}  // namespace snackboard
