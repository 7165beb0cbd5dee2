#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

using EncodableVariant = std::variant<std::monostate,          // null
                                      bool,                    // true / false
                                      int32_t,                 // int32
                                      int64_t,                 // int64
                                      double,                  // float64
                                      std::string,             // UTF-8 string
                                      std::vector<uint8_t>,    // uint8 array
                                      std::vector<int32_t>,    // int32 array
                                      std::vector<int64_t>,    // int64 array
                                      std::vector<double>,     // float64 array
                                      EncodableList,           // list
                                      EncodableMap,            // map
                                      std::vector<float>>;     // float32 array

// One value of the standard message codec. The alternatives follow the codec's
// type bytes; maps are ordered by value, so lookups by key are cheap and
// encodings deterministic.
//
// The variant is a member rather than a base: a recursive variant as a base
// makes C++20's three-way comparison constraints depend on themselves.
class EncodableValue {
public:
    EncodableValue() = default;

    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, EncodableValue> &&
                 std::constructible_from<EncodableVariant, T &&>)
    EncodableValue(T &&value) : m_value(std::forward<T>(value))
    {
    }

    // A string literal must become a string, not a bool.
    EncodableValue(const char *text) : m_value(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    template <typename T>
    bool is() const
    {
        return std::holds_alternative<T>(m_value);
    }

    template <typename T>
    const T *getIf() const
    {
        return std::get_if<T>(&m_value);
    }

    const EncodableVariant &variant() const { return m_value; }

    friend bool operator==(const EncodableValue &a, const EncodableValue &b) { return a.m_value == b.m_value; }
    friend bool operator<(const EncodableValue &a, const EncodableValue &b) { return a.m_value < b.m_value; }

private:
    EncodableVariant m_value;
};

// The value under a text key of a map, or nullptr.
inline const EncodableValue *findInMap(const EncodableMap &map, const std::string &key)
{
    auto it = map.find(EncodableValue(key));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace engine
