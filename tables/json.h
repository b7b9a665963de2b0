#pragma once

// A strict reader of JSON text (RFC 8259) for the Treasury's answers: the whole text is
// one value, nested at most kMaxDepth deep; strings are decoded to UTF-8, numbers kept as
// their text for the caller to check. A text that is not JSON is refused with the byte
// offset where it goes wrong, so a damaged or cut-off answer is told, never half read.

#include "core/status.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ee::json {

inline constexpr int kMaxDepth = 32;

struct Member;

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;            // a string's content, or a number as written
    std::vector<Value> items;    // an array's values
    std::vector<Member> members; // an object's members, in the order written

    bool is_null() const { return kind == Kind::Null; }
    bool is_string() const { return kind == Kind::String; }
    bool is_number() const { return kind == Kind::Number; }
    bool is_array() const { return kind == Kind::Array; }
    bool is_object() const { return kind == Kind::Object; }
    // The first member of an object named key, or null.
    const Value *find(std::string_view key) const;
};

struct Member {
    std::string key;
    Value value;
};

Result<Value> parse(std::string_view text);

// "an object", "a string", ...: what a value is, for messages.
std::string kind_name(const Value &v);

} // namespace ee::json
