#pragma once
// BIOS setting items built from the item records of the ACPI interface: the choices of an item
// and the conversion of a choice index into a rational number, a floating-point value or text.
// Free of Windows so the record parser and the arithmetic are also tested natively; the package
// navigation and the message box reach the items through BiosEnv.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Package navigation as the ACPI interface offers it (ordinals 6, 7, 10 and 9).
struct PackageNav {
    const void* (*first)(const void* package);
    uint32_t (*count)(const void* package);
    const void* (*next)(const void* element);
    const void* (*data)(const void* element);
};

struct BiosEnv {
    const PackageNav* nav;
    void (*message)(const char* text, const char* caption);
};

// Item id fields.
inline uint32_t ItemGroup(uint32_t id) { return id >> 24; }
inline uint32_t ItemClass(uint32_t id) { return (id >> 20) & 0xF; }
inline uint32_t ItemType(uint32_t id) { return (id >> 16) & 0xF; }
inline uint32_t ItemKey(uint32_t id) { return id & 0xFFFF; }

constexpr uint32_t kBooleanItemType = 7;
constexpr uint32_t kStringItemType = 8;
constexpr uint32_t kHiddenItemFlag = 0x40000000;
// Size of the buffers the ACPI interface fills: groups, records and choice lists.
constexpr uint32_t kRecordStorage = 4096;

// A position in a package and the navigation that moves it.
class ElementCursor {
public:
    ElementCursor(const PackageNav& nav, const void* element) : m_nav(&nav), m_element(element) {}
    void Step(uint32_t n = 1);
    uint32_t Int() const;
    const char* Text() const;

private:
    const PackageNav* m_nav;
    const void* m_element;
};

class BiosItem {
public:
    explicit BiosItem(const BiosEnv& env) : m_env(env) {}
    BiosItem(const BiosItem&) = delete;
    BiosItem& operator=(const BiosItem&) = delete;
    virtual ~BiosItem() = default;

    virtual uint32_t GetIndexCount() const { return 0; }
    virtual int32_t GetRecordIndex() const = 0;
    virtual bool CannotHaveExtraString() const;
    virtual void IndexToRational(uint32_t index, int32_t& numerator, int32_t& denominator) const;
    virtual double IndexToValue(uint32_t index) const;
    virtual std::string IndexToString(uint32_t index) const;

    // Once per item: copies the record (`size` bytes) and parses the copy; on failure the item keeps
    // what it parsed.
    bool Load(const void* record, uint32_t size);

    uint32_t Id() const { return m_id; }
    uint32_t RecordSize() const { return m_recordSize; }
    const char* Name() const;
    uint32_t Flags() const;

protected:
    virtual bool ParseRecord(ElementCursor& cursor, uint32_t& remaining);
    ElementCursor RecordElement(uint32_t n) const;
    int32_t RecordInt(uint32_t n) const;
    void Message(const char* format, const char* caption) const;

    BiosEnv m_env;

private:
    // Always kPackageMax bytes: the package navigation stays inside it whatever the record claims.
    std::unique_ptr<uint8_t[]> m_record;
    uint32_t m_recordSize = 0;
    uint32_t m_id = 0;
};

class BiosNumberItem : public BiosItem {
public:
    using BiosItem::BiosItem;
    uint32_t GetIndexCount() const override { return m_indexCount; }
    int32_t GetRecordIndex() const override { return RecordInt(3); }
    void IndexToRational(uint32_t index, int32_t& numerator, int32_t& denominator) const override;
    double IndexToValue(uint32_t index) const override;
    std::string IndexToString(uint32_t index) const override;

protected:
    bool ParseRecord(ElementCursor& cursor, uint32_t& remaining) override;

private:
    void Rational(uint32_t index, int32_t& numerator, int32_t& denominator) const;
    int32_t Exponent() const;
    uint32_t FractionDigits() const;

    std::vector<const char*> m_exStrs;
    uint32_t m_indexCount = 0;
    uint32_t m_stepWord = 0;
    uint32_t m_baseWord = 0;
};

class BiosStringItem : public BiosItem {
public:
    using BiosItem::BiosItem;
    uint32_t GetIndexCount() const override { return m_count; }
    int32_t GetRecordIndex() const override { return RecordInt(3); }
    std::string IndexToString(uint32_t index) const override;

protected:
    bool ParseRecord(ElementCursor& cursor, uint32_t& remaining) override;

private:
    uint32_t m_count = 0;
    std::vector<const char*> m_strs;
};

class BiosBooleanItem : public BiosItem {
public:
    using BiosItem::BiosItem;
    int32_t GetRecordIndex() const override { return RecordInt(3); }

protected:
    bool ParseRecord(ElementCursor& cursor, uint32_t& remaining) override;
};

// The class an item id calls for: type 8 strings, type 7 booleans, numbers otherwise.
std::unique_ptr<BiosItem> NewItemForId(uint32_t id, const BiosEnv& env);

bool IsItemHidden(const BiosItem& item);

// The C library's fcvt: the digits of |value| rounded to `digits` places after the point,
// without leading zeros; `point` is where the decimal point goes in them.
std::string FixedDigits(double value, uint32_t digits, int& point, bool& negative);
// Digits from FixedDigits with the point put in and the sign in front.
std::string FormatFixed(double value, uint32_t digits);
