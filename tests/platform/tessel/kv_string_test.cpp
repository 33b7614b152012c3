/*
 * Table tests of KvString's in-place helpers. strtok eats the string from the front, and atol
 * parses leniently and saturates. The other tests cover case-insensitive comparisons, terminate,
 * trim and toupper, appending, and FormatString.
 */
#include "tessel/kv_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// strtok returns the text before the first delimiter and leaves only what follows that single
// delimiter, so "a,,b" keeps ",b". A leading delimiter gives an empty token. With no delimiter
// left, the whole text comes back and the string is emptied.
TEST(KvString, StrtokTable) {
    struct Case {
        const char* text;
        const char* delims;
        const char* token;
        const char* rest;
    } cases[] = {
        {"a,b", ",", "a", "b"}, {"abc", ",", "abc", ""}, // no delimiter left: the whole rest, string emptied
        {",x", ",", "", "x"},   {"a;b", ",;", "a", "b"}, {"", ",", "", ""}, {"a,,b", ",", "a", ",b"},
    };
    for (const Case& c : cases) {
        KvString s(c.text);
        EXPECT_STREQ(s.strtok(c.delims), c.token) << c.text;
        EXPECT_STREQ(s, c.rest) << c.text;
    }
}

TEST(KvString, StrtokLoopsEnd) {
    // "until the string is empty" loops must terminate.
    KvString s("1,2,3");
    // The cap of ten stops the loop if strtok ever failed to shrink the string; exactly three
    // tokens shows that each call consumed one.
    int tokens = 0;
    while (!s.IsEmpty() && tokens < 10) {
        s.strtok(",");
        ++tokens;
    }
    EXPECT_EQ(tokens, 3);
}

// atol skips leading whitespace, takes one optional sign, then reads decimal digits up to the
// first non-digit. Values beyond the int range saturate to INT_MAX or INT_MIN. "0x10" stops at 'x'
// and reads 0; a lone "-" reads 0.
TEST(KvString, AtolTable) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12px", 12},
        {"abc", 0},
        {" -7", -7},
        {"+7", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"", 0},
        {"2*1000", 2},
        {"\t 42 ", 42},
        {"-", 0},
        {"-2147483648", -2147483647 - 1},
        {"0x10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KvString(c.text).atol(), c.value) << c.text;
}

// headequi is a case-insensitive prefix test: the empty prefix always matches, and a prefix longer
// than the string never does.
TEST(KvString, CaseInsensitiveTests) {
    const KvString s("FileName");
    EXPECT_TRUE(s.equi("filename"));
    EXPECT_FALSE(s.equi("filenam"));
    EXPECT_TRUE(s.headequi("FILE"));
    EXPECT_TRUE(s.headequi(""));
    EXPECT_FALSE(s.headequi("FileNameX"));
}

TEST(KvString, TerminateTrimUpper) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {{"a\\", "a\\"}, {"", "\\"}, {"a", "a\\"}};
    // terminate adds the suffix only when the string does not already end with it, so "a\\" stays
    // unchanged while "" and "a" gain one.
    for (const Case& c : cases) EXPECT_STREQ(KvString(c.text).terminate("\\"), c.expected) << c.text;
    KvString t(" \t x y \r\n");
    EXPECT_STREQ(t.trim(), "x y");
    KvString u("abc-Z");
    EXPECT_STREQ(u.toupper(), "ABC-Z");
}

TEST(KvString, InlineAppendAndFormat) {
    KvString s("n=");
    s.AppendInt(-5);
    EXPECT_STREQ(s, "n=-5");
    s += "!";
    EXPECT_STREQ(s, "n=-5!");
    EXPECT_STREQ(FormatString("%s-%d", KvString("ab").c_str(), 7), "ab-7");
    const std::string big(20000, 'q');
    // All 20000 characters must come back, so FormatString's result must not be cut to any fixed
    // size.
    EXPECT_EQ(FormatString("%s", big.c_str()).GetLength(), 20000);
}

} // namespace
