// The JSON reader of the Treasury's answers: what it keeps of a value, and where it says a
// text that is not JSON goes wrong.

#include "tables/json.h"

#include <gtest/gtest.h>

#include <string>

namespace ee {
namespace {

TEST(Json, ReadsValuesAsWritten)
{
    // The raw string hands the backslashes to the parser untouched, so the escapes are decoded
    // there and not by the compiler. The blanks at both ends check that outer whitespace is
    // accepted.
    auto v = json::parse(
        R"( {"data":[{"a":"12.52","b":null,"c":true,"d":-1.5e3}], "s":"x\"\\\/\n\u00e9\ud83d\ude00"} )");
    ASSERT_TRUE(v) << v.message();
    ASSERT_TRUE(v->is_object());
    const json::Value *data = v->find("data");
    // ASSERT ends the test here, before a null pointer would be dereferenced below.
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->is_array());
    ASSERT_EQ(data->items.size(), 1u);
    const json::Value &rec = data->items[0];
    EXPECT_EQ(rec.find("a")->text, "12.52");
    EXPECT_TRUE(rec.find("b")->is_null());
    EXPECT_TRUE(rec.find("c")->boolean);
    EXPECT_TRUE(rec.find("d")->is_number());
    // A number keeps its source spelling and is not normalised to -1500.
    EXPECT_EQ(rec.find("d")->text, "-1.5e3");
    // An absent member gives a null pointer, unlike "b", which is found and holds a JSON null.
    EXPECT_EQ(rec.find("missing"), nullptr);
    EXPECT_EQ(v->find("s")->text, "x\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Json, RefusesWhatIsNotJsonAndSaysWhere)
{
    // Each `told` is only a fragment of the message. Byte positions count from 0, so the 12 bytes
    // of the unclosed array end at byte 12.
    const struct {
        std::string text;
        const char *told;
    } cases[] = {
        {"", "the text ends at byte 0 where a value should follow"},
        {"<html>", "byte 0: not a JSON value"},
        {R"({"data":[1,2)", "the text ends at byte 12 where ',' or ']' should follow"},
        {R"({"a":1} x)", "byte 8: text follows the end of the JSON value"},
        {R"({"a" 1})", "byte 5: ':' should follow a member's name"},
        {R"({a:1})", "byte 1: a member's name (a string) should follow"},
        {R"(["tab	inside"])", "a control character stands unescaped in a string"},
        {R"(["\x"])", "'\\x' is no escape of JSON"},
        {R"(["\ud83d"])", "the second half of a surrogate pair should follow"},
        {R"(["\ude00"])", "a lone second half of a surrogate pair"},
        {"[01]", "',' or ']' should follow"},
        {"[1.]", "digits should follow the decimal point"},
        {"[tru]", "neither true nor false"},
        {"[nul]", "not null"},
        {"[\"open", "a string should end with '\"'"},
        {std::string(40, '[') + std::string(40, ']'), "values nest deeper than 32 levels"},
    };
    for (const auto &c : cases) {
        auto v = json::parse(c.text);
        ASSERT_FALSE(v) << c.text;
        EXPECT_NE(v.message().find(c.told), std::string::npos) << c.text << ": " << v.message();
    }
    // The limit is inclusive: 32 nested arrays parse, while the 40 above are refused.
    EXPECT_TRUE(json::parse(std::string(32, '[') + std::string(32, ']')));
}

} // namespace
} // namespace ee
