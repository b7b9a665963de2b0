/*
 * Reads JSON by recursive descent over one text with one cursor, pos_, which the methods of Reader
 * share. Each parsing method starts with the cursor on the first byte of its construct and, on
 * success, leaves it just behind. On failure it records a message in error_ and returns false,
 * which its callers pass up unchanged until document turns it into a failed Status. A container
 * and its contents call each other through value, which carries the nesting depth. Blanks are
 * skipped by the containers and by document, so value can expect a token at once.
 */
#include "tables/json.h"

#include "core/text.h"

#include <cstdint>

namespace ee::json {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    Result<Value> document()
    {
        Value v;
        skip_blanks();
        if (!value(v, 0))
            return failure();
        skip_blanks();
        // One value must use up the whole text: "1 2" stops here with the cursor on the 2, at byte
        // 2.
        if (pos_ != s_.size())
            return fail_at("text follows the end of the JSON value");
        return v;
    }

private:
    Status failure() const { return Status::fail(error_); }
    // Used by document, where the cursor stands on a byte that should not be there; fail serves
    // the parsing methods.
    Status fail_at(const std::string &what)
    {
        error_ = "byte " + std::to_string(pos_) + ": " + what;
        return Status::fail(error_);
    }
    // Returns false so that a caller can write "return fail(...)" or "literal(...) || fail(...)".
    // A text that ends too early is worded differently from a wrong byte, which makes a cut-off
    // answer recognisable.
    bool fail(const std::string &what)
    {
        if (pos_ >= s_.size())
            error_ = "the text ends at byte " + std::to_string(pos_) + " where " + what;
        else
            error_ = "byte " + std::to_string(pos_) + ": " + what;
        return false;
    }

    void skip_blanks()
    {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // Moves the cursor only on a full match, so after a mismatch the error names the byte where
    // the word began. Near the end substr gives a shorter piece, which can't equal the word.
    bool literal(std::string_view word)
    {
        if (s_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    // Chooses the reader from the first byte alone. Whatever opens no other kind goes to number,
    // which refuses what is not a number. The readers fill v in place and string appends to it, so
    // v must be fresh.
    bool value(Value &v, int depth)
    {
        if (pos_ >= s_.size())
            return fail("a value should follow");
        switch (s_[pos_]) {
        case '{':
            return object(v, depth);
        case '[':
            return array(v, depth);
        case '"':
            v.kind = Value::Kind::String;
            return string(v.text);
        case 't':
        case 'f':
            v.kind = Value::Kind::Bool;
            v.boolean = s_[pos_] == 't';
            return literal(v.boolean ? "true" : "false") || fail("neither true nor false");
        case 'n':
            v.kind = Value::Kind::Null;
            return literal("null") || fail("not null");
        default:
            v.kind = Value::Kind::Number;
            return number(v.text);
        }
    }

    // Enters an object or array: checks the depth before stepping over the bracket, then skips
    // blanks so the caller can look for an empty container. The outermost container has depth 0,
    // so 32 levels pass and the 33rd, at depth 32, is refused. The limit also bounds the recursion
    // and with it the stack used.
    bool nested(int depth)
    {
        if (depth + 1 > kMaxDepth)
            return fail("values nest deeper than " + std::to_string(kMaxDepth) + " levels");
        ++pos_;
        skip_blanks();
        return true;
    }

    bool object(Value &v, int depth)
    {
        v.kind = Value::Kind::Object;
        if (!nested(depth))
            return false;
        if (at('}')) {
            ++pos_;
            return true;
        }
        // After a comma the loop demands another name, so {"a":1,} is refused at the closing
        // brace. A name that occurs twice is stored twice; find then gives the first.
        while (true) {
            Member m;
            if (!at('"'))
                return fail("a member's name (a string) should follow");
            if (!string(m.key))
                return false;
            skip_blanks();
            if (!at(':'))
                return fail("':' should follow a member's name");
            ++pos_;
            skip_blanks();
            if (!value(m.value, depth + 1))
                return false;
            v.members.push_back(std::move(m));
            skip_blanks();
            if (at(',')) {
                ++pos_;
                skip_blanks();
                continue;
            }
            if (at('}')) {
                ++pos_;
                return true;
            }
            return fail("',' or '}' should follow a member");
        }
    }

    bool array(Value &v, int depth)
    {
        v.kind = Value::Kind::Array;
        if (!nested(depth))
            return false;
        if (at(']')) {
            ++pos_;
            return true;
        }
        while (true) {
            Value item;
            // Also refuses a comma before the closing bracket: in [1,] the ] reaches number, which
            // finds no digit.
            if (!value(item, depth + 1))
                return false;
            v.items.push_back(std::move(item));
            skip_blanks();
            if (at(',')) {
                ++pos_;
                skip_blanks();
                continue;
            }
            if (at(']')) {
                ++pos_;
                return true;
            }
            return fail("',' or ']' should follow a value of an array");
        }
    }

    // Reads exactly four digits, each shifting the earlier ones up by four bits: 00e9 gives 0xE9.
    // On a bad digit the cursor stays on it for the message.
    bool hex4(std::uint32_t &cp)
    {
        cp = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            if (pos_ >= s_.size())
                return fail("four hex digits should follow \\u");
            const char c = s_[pos_];
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail("four hex digits should follow \\u");
        }
        return true;
    }

    bool string(std::string &out)
    {
        ++pos_; // the opening quote
        while (true) {
            if (pos_ >= s_.size())
                return fail("a string should end with '\"'");
            const char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            // The cast matters where char is signed: the bytes of a UTF-8 sequence from 0x80 up
            // would be negative and pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character stands unescaped in a string");
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            ++pos_;
            if (pos_ >= s_.size())
                return fail("an escape should follow '\\'");
            const char e = s_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    // A surrogate pair: the low half follows as its own escape.
                    std::uint32_t low = 0;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return fail("the second half of a surrogate pair should follow");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return fail("a lone second half of a surrogate pair");
                }
                append_utf8(out, static_cast<char32_t>(cp));
                break;
            }
            default:
                // The cursor is already past the escape letter; stepping back makes the message
                // name the letter's own byte.
                --pos_;
                return fail("'\\" + std::string(1, e) + "' is no escape of JSON");
            }
        }
    }

    bool digits()
    {
        const std::size_t from = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
            ++pos_;
        return pos_ > from;
    }

    // Checks the form only and keeps the text, so no digits are lost to a conversion. A leading
    // zero ends the whole part: of 01 only the 0 is taken, and the caller then refuses the 1 left
    // over.
    bool number(std::string &out)
    {
        const std::size_t from = pos_;
        if (at('-'))
            ++pos_;
        if (at('0')) {
            ++pos_;
        } else if (!digits()) {
            // Back to the start, so that a lone minus sign is reported where it stands.
            pos_ = from;
            return fail("not a JSON value");
        }
        if (at('.')) {
            ++pos_;
            if (!digits())
                return fail("digits should follow the decimal point");
        }
        if (at('e') || at('E')) {
            ++pos_;
            if (at('+') || at('-'))
                ++pos_;
            if (!digits())
                return fail("digits should follow the exponent");
        }
        out.assign(s_.substr(from, pos_ - from));
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

const Value *Value::find(std::string_view key) const
{
    // Members exist only in an object, so a value of another kind yields null without a check of
    // its kind.
    for (const Member &m : members)
        if (m.key == key)
            return &m.value;
    return nullptr;
}

Result<Value> parse(std::string_view text)
{
    return Reader(text).document();
}

std::string kind_name(const Value &v)
{
    switch (v.kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Bool:
        return "a truth value";
    case Value::Kind::Number:
        return "a number";
    case Value::Kind::String:
        return "a string";
    case Value::Kind::Array:
        return "a list";
    case Value::Kind::Object:
        return "an object";
    }
    // Reached only if kind holds none of the enumerators; it also gives every path a return value.
    return "a value";
}

} // namespace ee::json
