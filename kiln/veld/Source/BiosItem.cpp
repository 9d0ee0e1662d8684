/*
 * Parses BIOS item records, which are packages of elements laid out as id, name and flags followed
 * by type-specific words, and turns an item's value index into a number or text. Load copies the
 * record into the item's own buffer and reads the id. Each type's ParseRecord first calls the base
 * version, which skips name and flags, then reads its own elements while counting down those left.
 * ElementCursor walks elements through the BiosEnv navigation functions, and messages go out
 * through its callback.
 */
#include "kiln/veld/Source/BiosItem.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "kiln/KilnAssert.h"

void ElementCursor::Step(uint32_t n) {
    // Stops early at a missing element, so stepping past the end leaves a null cursor instead of
    // failing.
    for (; n > 0 && m_element; --n) m_element = m_nav->next(m_element);
}

uint32_t ElementCursor::Int() const {
    const void* data = m_element ? m_nav->data(m_element) : nullptr;
    uint32_t value = 0;
    // Four bytes are copied, so the data need not be aligned; with no element or no data the
    // result is 0.
    if (data) std::memcpy(&value, data, sizeof value);
    return value;
}

const char* ElementCursor::Text() const {
    const void* data = m_element ? m_nav->data(m_element) : nullptr;
    return data ? static_cast<const char*>(data) : "";
}

bool BiosItem::CannotHaveExtraString() const { return ItemClass(m_id) == 8; }

void BiosItem::IndexToRational(uint32_t, int32_t&, int32_t&) const {
    Message("Item[%x] does not supports IndexToRational", "BiosItem");
}

double BiosItem::IndexToValue(uint32_t) const {
    Message("Item[%x] does not supports IndexToValue", "BiosItem");
    return 0;
}

std::string BiosItem::IndexToString(uint32_t) const {
    Message("Item[%x] does not supports IndexToString", "BiosItem");
    return {};
}

bool BiosItem::Load(const void* record, uint32_t size) {
    KILN_ASSERT(!m_record);
    m_recordSize = size;
    // The buffer is zero-filled and always kRecordStorage bytes long, so a shorter record is
    // followed by zeros. m_recordSize keeps the size given, even when it is larger than the
    // buffer.
    m_record.reset(new (std::nothrow) uint8_t[kRecordStorage]());
    if (!m_record) return false;
    if (record && size) std::memcpy(m_record.get(), record, size < kRecordStorage ? size : kRecordStorage);

    const uint32_t count = m_env.nav->count(m_record.get());
    // Three elements are needed: id, name and flags.
    if (count < 3) return false;
    ElementCursor cursor(*m_env.nav, m_env.nav->first(m_record.get()));
    // The id comes from the record, not from the id NewItemForId used to choose the type.
    m_id = cursor.Int();
    cursor.Step();
    // remaining counts the elements after the id, so a record of 9 elements leaves 8.
    uint32_t remaining = count - 1;
    return ParseRecord(cursor, remaining);
}

const char* BiosItem::Name() const { return RecordElement(1).Text(); }

uint32_t BiosItem::Flags() const { return RecordElement(2).Int(); }

bool BiosItem::ParseRecord(ElementCursor& cursor, uint32_t& remaining) {
    // Enters on the name and leaves the cursor on element 3, the first element after flags.
    cursor.Step(2);
    remaining -= 2;
    return true;
}

// Element 0 is the id, 1 the name and 2 the flags; with no record, every element reads as empty or
// 0.
ElementCursor BiosItem::RecordElement(uint32_t n) const {
    ElementCursor cursor(*m_env.nav, m_record ? m_env.nav->first(m_record.get()) : nullptr);
    cursor.Step(n);
    return cursor;
}

int32_t BiosItem::RecordInt(uint32_t n) const { return int32_t(RecordElement(n).Int()); }

void BiosItem::Message(const char* format, const char* caption) const {
    char text[128];
    // The format takes the id as its only conversion, and text longer than 127 characters is cut.
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(m_id));
    m_env.message(text, caption);
}

// --- number items ---------------------------------------------------------------------------

namespace {

// Sign-extends the low 24 bits: 0xFFFFFE gives -2 and 0xC8 gives 200.
int32_t Signed24(uint32_t word) { return int32_t(word << 8) >> 8; }

// How many places the item type moves the decimal point to the left.
int32_t TypeShift(uint32_t id) {
    switch (ItemType(id)) {
        case 1: return 2;
        case 2: case 12: return 3;
        case 3: return 4;
        default: return 0;
    }
}

// 10 to the power n in 32-bit arithmetic, as the BIOS tables are computed.
uint32_t Power10(int32_t n) {
    uint32_t p = 1;
    for (; n > 0; --n) p *= 10;
    return p;
}

uint32_t TrailingZeros(int32_t v) {
    // The magnitude is taken in unsigned arithmetic so that the most negative value can be negated
    // too; 0 gives no zeros.
    uint32_t a = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
    uint32_t n = 0;
    for (; a != 0 && a % 10 == 0; a /= 10) ++n;
    return n;
}

}  // namespace

bool BiosNumberItem::ParseRecord(ElementCursor& cursor, uint32_t& remaining) {
    BiosItem::ParseRecord(cursor, remaining);
    // Needs four more elements. The first of them is skipped; base, step and index count are
    // elements 4, 5 and 6, and the cursor ends on element 7.
    if (remaining < 4) return false;
    cursor.Step();
    m_baseWord = cursor.Int();
    cursor.Step();
    m_stepWord = cursor.Int();
    cursor.Step();
    m_indexCount = cursor.Int();
    cursor.Step();
    remaining -= 4;
    if (remaining == 0) return true;
    // Anything after element 6 must be a string count n at element 7 followed by n texts, with n
    // no more than the elements left after it; with 10 elements, n can be 1 or 2.
    if (remaining <= 1) return false;
    const uint32_t n = cursor.Int();
    if (n == 0 || n > remaining - 1) return false;
    for (uint32_t i = 0; i < n; ++i) {
        cursor.Step();
        m_exStrs.push_back(cursor.Text());
    }
    // The extra strings take the lowest indices, before the numeric range.
    m_indexCount += n;
    return true;
}

// The top byte of the base word is a signed power of ten, lowered by the type's shift.
int32_t BiosNumberItem::Exponent() const { return int32_t(int8_t(m_baseWord >> 24)) - TypeShift(Id()); }

void BiosNumberItem::Rational(uint32_t index, int32_t& numerator, int32_t& denominator) const {
    const uint32_t i = index - uint32_t(m_exStrs.size());
    // Unsigned arithmetic wraps instead of overflowing. For a type with no shift, with no extra
    // strings and step word 5, base word 0xFE0000C8 gives exponent -2, and index 3 gives 200 + 15
    // = 215 over 100.
    uint32_t num = uint32_t(Signed24(m_baseWord)) + i * uint32_t(Signed24(m_stepWord));
    uint32_t den = 1;
    const int32_t e = Exponent();
    if (e < 0) den = Power10(-e);
    if (e > 0) num *= Power10(e);
    numerator = int32_t(num);
    denominator = int32_t(den);
}

void BiosNumberItem::IndexToRational(uint32_t index, int32_t& numerator, int32_t& denominator) const {
    if (index < m_exStrs.size()) m_env.message("Can not convert extra string to value", "IndexToRational Fail");
    Rational(index, numerator, denominator);
}

double BiosNumberItem::IndexToValue(uint32_t index) const {
    if (index < m_exStrs.size()) m_env.message("Can not convert extra string to value", "IndexToValue Fail");
    int32_t num = 0, den = 1;
    Rational(index, num, den);
    // Exponents of 32 or more places wrap the denominator to zero.
    return den == 0 ? 0.0 : double(num) / double(den);
}

uint32_t BiosNumberItem::FractionDigits() const {
    const int32_t exponent = int8_t(m_baseWord >> 24);
    // Places come from the exponent and the type shift, less the trailing zeros that base and step
    // share. Base 200 with step 5 keeps 2 digits, so index 3 prints 2.15; with step 100 both have
    // 2 zeros, and 2, 3, 4 print without a point.
    const uint32_t digits = uint32_t(exponent < 0 ? -exponent : exponent) + uint32_t(TypeShift(Id()));
    const uint32_t zb = TrailingZeros(Signed24(m_baseWord)), zs = TrailingZeros(Signed24(m_stepWord));
    const uint32_t z = zb < zs ? zb : zs;
    return z < digits ? digits - z : 0;
}

std::string BiosNumberItem::IndexToString(uint32_t index) const {
    if (index < m_exStrs.size()) return m_exStrs[index];
    return FormatFixed(IndexToValue(index), FractionDigits());
}

// --- string and boolean items ---------------------------------------------------------------

bool BiosStringItem::ParseRecord(ElementCursor& cursor, uint32_t& remaining) {
    BiosItem::ParseRecord(cursor, remaining);
    // Needs the skipped element 3, the count at element 4 and at least one more element. Texts
    // follow from element 5, and n may not exceed the elements left; with 8 elements, n is 1 to 3.
    if (remaining <= 2) return false;
    cursor.Step();
    const uint32_t n = cursor.Int();
    remaining -= 2;
    if (n == 0 || n > remaining) return false;
    for (uint32_t i = 0; i < n; ++i) {
        cursor.Step();
        m_strs.push_back(cursor.Text());
    }
    m_count = n;
    return true;
}

// An index beyond the choices gives an empty text instead of reading past the list.
std::string BiosStringItem::IndexToString(uint32_t index) const {
    return index < m_strs.size() ? m_strs[index] : std::string();
}

bool BiosBooleanItem::ParseRecord(ElementCursor& cursor, uint32_t& remaining) {
    BiosItem::ParseRecord(cursor, remaining);
    // Only one element after flags is needed, and no value is read from it.
    return remaining != 0;
}

std::unique_ptr<BiosItem> NewItemForId(uint32_t id, const BiosEnv& env) {
    switch (ItemType(id)) {
        case kStringItemType: return std::make_unique<BiosStringItem>(env);
        case kBooleanItemType: return std::make_unique<BiosBooleanItem>(env);
        // Every type other than string or boolean becomes a number item.
        default: return std::make_unique<BiosNumberItem>(env);
    }
}

bool IsItemHidden(const BiosItem& item) { return (item.Flags() & kHiddenItemFlag) != 0; }

// --- text -----------------------------------------------------------------------------------

std::string FixedDigits(double value, uint32_t digits, int& point, bool& negative) {
    // signbit is used rather than a comparison, so -0.0 keeps its minus sign.
    negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const int precision = int(digits);
    // The first call only measures; the string gets room for the terminator and is cut back
    // afterwards.
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, magnitude);
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", precision, magnitude);
    text.resize(size_t(length));

    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        point = int(text.size());
        return text;
    }
    const std::string whole = text.substr(0, dot), fraction = text.substr(dot + 1);
    // A value below 1 drops its leading zero and the zeros after the point, which are recorded as
    // a negative point: 0.05 with 3 digits prints 0.050 and yields 50 with point -1.
    if (whole == "0" && magnitude != 0) {
        const size_t zeros = fraction.find_first_not_of('0');
        const size_t skip = zeros == std::string::npos ? fraction.size() : zeros;
        point = -int(skip);
        return fraction.substr(skip);
    }
    // Otherwise point is the number of whole digits: 12.5 with 2 digits yields 1250 with point 2.
    point = int(whole.size());
    return whole + fraction;
}

std::string FormatFixed(double value, uint32_t digits) {
    int point = 0;
    bool negative = false;
    const std::string text = FixedDigits(value, digits, point, negative);
    std::string out = negative ? "-" : "";
    if (point <= 0) {
        // Zeros are put back in front so that exactly one stays before the point: 50 with point -1
        // pads to 0050 and prints 0.050.
        const std::string padded = std::string(size_t(1 - point), '0') + text;
        out.append(padded, 0, 1).append(".").append(padded, 1, std::string::npos);
    } else if (size_t(point) < text.size()) {
        out.append(text, 0, size_t(point)).append(".").append(text, size_t(point), std::string::npos);
    } else {
        // With no fraction digits the text is printed as it is.
        out.append(text);
    }
    return out;
}
