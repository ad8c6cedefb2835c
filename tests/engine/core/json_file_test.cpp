// SPDX-License-Identifier: MIT
// Content files are read by a strict reader of our own and, for anything it does not know, by
// nlohmann's parser. Either way the document must hold exactly what nlohmann makes of the text (the
// same values of the same types, keys in the same order), and faults still name the file and the line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/json_file.h"
#include "tests/engine/core/json_same.h"

namespace rh::test {
namespace {

TEST(JsonFile, DocumentsAreWhatNlohmannMakesOfTheText) {
  const std::vector<std::string> texts = {
      "{}", "[]", " \t\r\n{ \"a\" : [ ] , \"b\" : { } } \n",
      "{\"z\": 1, \"a\": 2, \"m\": [3, 2, 1]}",  // keys kept sorted, lists in order
      "// a heading\n{\"a\": /* inline */ 1, // to the end\n \"b\": 2}\n/* after */",
      "[0, -0, 7, -7, 123456789012345678, -123456789012345678, 1234567890123456789, 18446744073709551615,"
      " 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[0.0, -0.0, 1.5, -2.5E+2, 1e3, 1E-3, 0.1, 3.141592653589793, 2.2250738585072014e-308, 5e-324,"
      " 1.7976931348623157e308, 123456789.123456789e-5]",
      // Decimals of up to 15 digits are read by a quicker path than longer ones or exponents.
      "[0.3, -0.35, 0.000000000000001, 999999999999999.0, 99999999999999.9, 9007199254740.993,"
      " 0.1234567890123456, 12345.678901234567, 1.00000000000000011, -513.5, 0.7e0]",
      "[\"\", \"plain\", \"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u0041\\u00e9\\u20ac\\ud83d\\ude9a\", \"\\u0000x\"]",
      "[\"caf\xC3\xA9\", \"\xE2\x82\xAC\", \"\xF0\x9F\x9A\x9A\", \"\xED\x9F\xBF\", \"\xEE\x80\x80\"]",
      "{\"key with \\\"quotes\\\" and \\u00e9\": true, \"f\": false, \"n\": null}",
      "\xEF\xBB\xBF{\"bom\": 1}",  // a byte-order mark, which nlohmann skips
      std::string(200, '[') + std::string(200, ']'),
  };
  for (const std::string& text : texts) {
    JsonFile f;
    std::string err;
    ASSERT_TRUE(f.parse(text, "t.json", err)) << text << ": " << err;
    const nlohmann::json expected = nlohmann::json::parse(text, nullptr, true, true);
    std::string where;
    EXPECT_TRUE(sameAsNlohmann(f.root(), expected, where)) << text << ": " << where;
  }
}

TEST(JsonFile, FaultsNameTheFileAndLine) {
  struct Case {
    std::string text;
    std::string message;  // what the error starts with
  };
  const std::vector<Case> cases = {
      {"{\"a\": 1,\n \"a\": 2}", "t.json:2: a: the key \"a\" is given twice"},
      {"{\"a\": [1,\n 2,]}", "t.json:2: not valid JSON"},
      {"{\"a\":\n 1e400}", "t.json:2: a: the number 1e400 is out of range"},
      {"[\"\\ud83d\"]", "t.json:1: not valid JSON"},
      {"[\"bad \xC3\"]", "t.json:1: not valid JSON"},
      {"[\"tab\there\"]", "t.json:1: not valid JSON"},
      {"{\"a\": 1} x", "t.json:1: not valid JSON"},
      {"/* never closed", "t.json:1: not valid JSON"},
      {"", "t.json:1: not valid JSON"},
      {"[01]", "t.json:1: not valid JSON"},
      // A zero byte ends the text for nlohmann, also inside a comment.
      {std::string("// a\0b\n{}", 9), "t.json:1: not valid JSON"},
      {std::string("/* a\0 */ {}", 12), "t.json:1: not valid JSON"},
  };
  for (const Case& c : cases) {
    JsonFile f;
    std::string err;
    EXPECT_FALSE(f.parse(c.text, "t.json", err)) << c.text;
    EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.text << " gave " << err;
  }
}

TEST(JsonFile, LinesAreFoundOnlyWhenAskedAndMatchTheText) {
  JsonFile f;
  std::string err;
  const std::string text = "{\n \"list\": [\n  1,\n  {\"deep\":\n   \"x\"}\n ],\n \"after\": /* a\n b */ 2\n}";
  ASSERT_TRUE(f.parse(text, "t.json", err)) << err;
  EXPECT_GT(f.textSize(), 0u);  // kept for the lines
  EXPECT_EQ(f.at(f.root()["list"][1]["deep"]), "t.json:5");
  EXPECT_EQ(f.line(f.root()["list"][0]), 3);
  EXPECT_EQ(f.line(f.root()["after"]), 8);
  EXPECT_EQ(f.line(*f.root().find("after")), 8);
  EXPECT_TRUE(f.root().find("before") == f.root().end());
  EXPECT_TRUE(f.root()["before"].is_null());
  EXPECT_TRUE(f.root()["list"][7].is_null());  // past the end
  const Json elsewhere{};  // not of this document
  EXPECT_EQ(f.line(elsewhere), 1);
}

}  // namespace
}  // namespace rh::test
