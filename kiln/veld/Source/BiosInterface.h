#pragma once
// Groups and items of the BIOS through the ACPI interface DLL: walking a group, fetching item
// records, reading and writing item values. Both deliverables link this unit.
#include <cstdint>
#include <memory>

#include "kiln/veld/Source/BiosItem.h"

// The DLL's package navigation and an owner-less OK message box.
const BiosEnv& WinBiosEnv();

class GroupInfoTraverser {
public:
    GroupInfoTraverser() = default;
    GroupInfoTraverser(const GroupInfoTraverser&) = delete;
    GroupInfoTraverser& operator=(const GroupInfoTraverser&) = delete;

    bool Open(uint32_t group);
    bool IsOpen() const { return m_buffer != nullptr; }
    bool IsEnd() const { return m_position >= m_count; }
    void Next();
    const void* CurrentData() const;
    void Close() { m_buffer.reset(); }

private:
    std::unique_ptr<uint8_t[]> m_buffer;
    const void* m_current = nullptr;
    int32_t m_position = 0;
    int32_t m_count = 0;
};

class GroupItemIterator {
public:
    GroupItemIterator() = default;
    GroupItemIterator(const GroupItemIterator&) = delete;
    GroupItemIterator& operator=(const GroupItemIterator&) = delete;

    bool Open(uint32_t group);
    void Next();
    bool IsEnd() const { return m_traverser.IsEnd(); }
    uint32_t CurrentId() const { return m_currentId; }
    // A new item from the current record; it exists even when its record does not parse.
    std::unique_ptr<BiosItem> CreateItem() const;

private:
    void ReadRecord();

    GroupInfoTraverser m_traverser;
    std::unique_ptr<uint8_t[]> m_record;
    uint32_t m_recordSize = 0;
    uint32_t m_currentId = 0;
};

// Readies the DLL for the calls below; each program does it once before its first.
void InitializeBios();

bool ReadItemValue(uint32_t id, uint32_t& value);
bool WriteItemValue(uint32_t id, uint32_t value, uint32_t mode);
bool ReadItemAsValue(const BiosItem& item, double& value);
bool ItemExists(uint32_t id);
// The words the board lists for one choice of an item (a preset level's item/value pairs), into
// `buffer` of `size` bytes; `size` becomes the bytes written. False when the board cannot say.
bool ReadChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t& size);
