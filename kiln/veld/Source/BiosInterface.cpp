/*
 * Reads BIOS items through the ACPI DLL's exports. GroupInfoTraverser copies a group's package
 * into a buffer and steps through its elements. GroupItemIterator fetches each element's item
 * record and takes the item id from its first word, and CreateItem builds an item of the matching
 * type and loads that record into it. The free functions each wrap one DLL call and judge success
 * by the low bit of its result.
 */
#include "kiln/veld/Source/BiosInterface.h"

#include <windows.h>

#include "kiln/KilnAssert.h"
#include "kiln/veld/Source/VdAcpiExports.h"

namespace {

// The DLL's functions use its own calling convention; the item model calls plain functions.
const void* NavFirst(const void* package) { return AcpiFirstElement(package); }
uint32_t NavCount(const void* package) { return AcpiElementCount(package); }
const void* NavNext(const void* element) { return AcpiNextElement(element); }
const void* NavData(const void* element) { return AcpiElementData(element); }

void ShowMessage(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

const PackageNav g_acpiNav = {NavFirst, NavCount, NavNext, NavData};
const BiosEnv g_winBiosEnv = {&g_acpiNav, ShowMessage};

// Only the low bit counts, so results 1 and 3 both succeed and 2 fails.
bool Succeeded(int32_t result) { return (result & 1) != 0; }

uint32_t FirstInt(const void* package) {
    uint32_t value = 0;
    const void* data = AcpiElementData(AcpiFirstElement(package));
    // memcpy means the data need not be aligned; with no data the value stays 0.
    if (data) memcpy(&value, data, sizeof value);
    return value;
}

std::unique_ptr<uint8_t[]> NewBuffer() { return std::make_unique<uint8_t[]>(kRecordStorage); }

}  // namespace

const BiosEnv& WinBiosEnv() { return g_winBiosEnv; }

bool GroupInfoTraverser::Open(uint32_t group) {
    KILN_ASSERT(!IsOpen());
    m_position = 0;
    m_count = 0;
    m_buffer = NewBuffer();
    uint32_t size = kRecordStorage;
    // size goes in as the buffer's capacity. A failed Open keeps the buffer, so IsOpen still
    // reports true and the traverser must be closed before the next Open.
    if (AcpiGetGroupInfo(group, m_buffer.get(), &size) == 0) return false;
    m_count = int32_t(AcpiElementCount(m_buffer.get()));
    m_current = AcpiFirstElement(m_buffer.get());
    return true;
}

void GroupInfoTraverser::Next() {
    // The position stops at the count, and the element pointer moves only while it is in range;
    // with 2 elements, two calls reach the end with m_current still on the second element.
    if (m_position < m_count) ++m_position;
    if (m_position < m_count) m_current = AcpiNextElement(m_current);
}

const void* GroupInfoTraverser::CurrentData() const { return AcpiElementData(m_current); }

bool GroupItemIterator::Open(uint32_t group) {
    KILN_ASSERT(!m_traverser.IsOpen());
    if (!m_traverser.Open(group)) {
        // Closing after a failed Open clears the buffer the traverser kept, so the assert holds on
        // the next call.
        m_traverser.Close();
        m_record.reset();
        return false;
    }
    if (!m_record) m_record = NewBuffer();
    ReadRecord();
    return true;
}

void GroupItemIterator::Next() {
    m_traverser.Next();
    ReadRecord();
}

void GroupItemIterator::ReadRecord() {
    uint32_t size = kRecordStorage;
    // On failure the previous size and id stay, so CurrentId repeats the last record that was read
    // successfully.
    if (!Succeeded(AcpiGetItemInfo(m_traverser.CurrentData(), m_record.get(), &size))) return;
    m_recordSize = size;
    m_currentId = FirstInt(m_record.get());
}

std::unique_ptr<BiosItem> GroupItemIterator::CreateItem() const {
    std::unique_ptr<BiosItem> item = NewItemForId(m_currentId, WinBiosEnv());
    // After a successful Open m_record is always set, so the item is loaded from the last record
    // read.
    if (m_record) item->Load(m_record.get(), m_recordSize);
    return item;
}

void InitializeBios() { AcpiInitialize(); }

bool ReadItemValue(uint32_t id, uint32_t& value) { return Succeeded(AcpiGetItemValue(id, &value)); }

bool WriteItemValue(uint32_t id, uint32_t value, uint32_t mode) { return Succeeded(AcpiSetItemValue(id, value, mode)); }

bool ReadItemAsValue(const BiosItem& item, double& value) {
    uint32_t index = 0;
    if (!ReadItemValue(item.Id(), index)) return false;
    // The stored value is an index into the item's range, and the item converts it to a number.
    value = item.IndexToValue(index);
    return true;
}

bool ItemExists(uint32_t id) {
    GroupInfoTraverser group;
    if (!group.Open(ItemGroup(id))) return false;
    const std::unique_ptr<uint8_t[]> record = NewBuffer();
    // Scans the item's whole group in order; records that fail to read are skipped.
    for (; !group.IsEnd(); group.Next()) {
        uint32_t size = kRecordStorage;
        if (Succeeded(AcpiGetItemInfo(group.CurrentData(), record.get(), &size)) && FirstInt(record.get()) == id) return true;
    }
    return false;
}

bool ReadChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t& size) {
    return Succeeded(AcpiGetChoiceItems(id, choice, buffer, &size));
}
