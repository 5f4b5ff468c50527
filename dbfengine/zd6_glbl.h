// Base types of the table engine: errors, message formatting, the typed
// value buffer, the record-number bit set and the owning collection.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zent::dbf {

// Every failure of the engine is raised as one of these.
class EZedirizError : public std::runtime_error {
public:
    explicit EZedirizError(const std::string& msg) : std::runtime_error(msg) {}
};
// Wrong, missing or superfluous table password.
class EZedirizEncryption : public EZedirizError {
public:
    using EZedirizError::EZedirizError;
};
// Expression compile and evaluation failures.
class EZedirizExpression : public EZedirizError {
public:
    using EZedirizError::EZedirizError;
};

// Fills "%s" and "%d" in order with the given texts ("%%" gives "%").
std::string zdFormat(std::string_view fmt, std::initializer_list<std::string> args);

// Letters that read as logical true / false; the first of each is written.
inline constexpr std::string_view LogicalTrueChars = "TtYyJj";
inline constexpr std::string_view LogicalFalseChars = "FfNn";

enum TzdVariantKind : uint8_t { vkNone = 0, vkText = 1, vkFloat = 2, vkJulian = 3, vkBoolean = 4, vkRaw = 5 };

// Typed byte buffer carrying keys and expression results.
class TzdVariant {
public:
    explicit TzdVariant(uint16_t initialCapacity = 0);

    std::vector<uint8_t> Buffer;  // Capacity == Buffer.size()
    int32_t Size = 0;
    uint8_t Kind = vkNone;

    int32_t Capacity() const { return static_cast<int32_t>(Buffer.size()); }
    bool Empty() const { return Buffer.empty() || Size <= 0; }
    const uint8_t* Data() const { return Buffer.data(); }

    void Clear();
    bool Assign(const TzdVariant* other);
    void SetSize(int32_t n);
    void PutString(std::string_view text);
    void PutFloat(double v);
    void PutJulian(int32_t jd);
    void PutBoolean(uint8_t b);
    void PutRaw(const void* bytes, int32_t count);
    void AppendRaw(const void* bytes, int32_t count);
    void UpperText();
    void PadText(int32_t n);
    void TrimText();

    bool AsBoolean() const;
    int32_t AsJulian() const;
    double AsFloat() const;
    std::string AsString() const;
    char* AsPChar(char* buffer) const;  // buffer must hold Size + 1 bytes

    // Three-way compare; position is the 1-based index of the first
    // differing byte (text and raw). A proper prefix gives prefixResult.
    int Compare(const TzdVariant* other, int32_t& position, const uint8_t* table = nullptr,
                int prefixResult = -1) const;
    int CompareRaw(const TzdVariant* other, int32_t& position, const uint8_t* table = nullptr,
                   int prefixResult = -1);
};

enum TzdHugeSetOp : int { hsExclude = 0, hsInclude = 1, hsToggle = 2 };

// Growable bit set of record numbers in 16 KB pages.
class TzdHugeSet {
public:
    static constexpr int32_t PageBytes = 16384;
    static constexpr int32_t PageBits = PageBytes * 8;  // 131072

    std::vector<std::vector<uint8_t>> Pages;
    int32_t Highest = -1;

    void Clear();
    void Change(int32_t n, int op);
    bool Contains(int32_t n) const;
    // How many numbers the set holds.
    int32_t Count() const { return Members; }
    // The smallest member not below `from`, or -1 when there is none.
    int32_t NextMember(int32_t from) const;

private:
    int32_t Members = 0;
};

// Ordered list of objects; by default it owns them.
template <class T>
class TzdCollection {
public:
    TzdCollection() = default;
    TzdCollection(const TzdCollection&) = delete;
    TzdCollection& operator=(const TzdCollection&) = delete;
    virtual ~TzdCollection() { FreeAllItems(); }

    std::vector<T*> Items;

    virtual void FreeItem(T* item) { delete item; }
    void Add(T* item) { Items.push_back(item); }
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i] == item) return static_cast<int>(i);
        return -1;
    }
    void Remove(const T* item) {
        int i = IndexOf(item);
        if (i >= 0) Items.erase(Items.begin() + i);
    }
    void FreeOne(T* item) {
        Remove(item);
        FreeItem(item);
    }
    void FreeAll() { FreeAllItems(); }
    int Count() const { return static_cast<int>(Items.size()); }

private:
    // Called from the destructor too, where virtual dispatch no longer
    // reaches a descendant: descendants that do not own their items empty
    // the list in their own destructor.
    void FreeAllItems() {
        std::vector<T*> items;
        items.swap(Items);
        for (T* p : items) FreeItem(p);
    }
};

}  // namespace zent::dbf
