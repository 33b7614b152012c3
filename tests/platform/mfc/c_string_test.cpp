/*
 * Checks CString: Format at any result length, even with its own text as an argument. It also
 * covers Find and ReverseFind answering -1 when nothing matches, counting Replace and Remove, and
 * substrings clamped to the text. Trimming, case, comparison and operators are covered, along with
 * the failure on an index outside the text.
 */
#include "mfc/c_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CString, FormatGivesResultsOfAnyLength) {
    CString s;
    s.Format("%s-%d", "ab", 7);
    EXPECT_STREQ(s, "ab-7");
    const std::string big(20000, 'x');
    // 20000 characters plus the two brackets gives 20002.
    s.Format("<%s>", big.c_str());
    ASSERT_EQ(s.GetLength(), 20002);
    EXPECT_EQ(s.str(), "<" + big + ">");
}

TEST(CString, FormatMayReadItsOwnText) {
    CString s("abc");
    // Both arguments point into the text that Format is replacing.
    s.Format("%s%s", s.c_str(), s.c_str());
    EXPECT_STREQ(s, "abcabc");
}

TEST(CString, FindAndReverseFind) {
    const CString s("a.b.c");
    struct Case {
        const char* what;
        int start;
        int expected;
    } cases[] = {{".", 0, 1},  {".", 2, 3}, {".", 4, -1}, {"b.c", 0, 2},
                 {"x", 0, -1}, {"", 0, 0},  {".", 99, -1}};
    // A start past the end answers -1, and an empty pattern is found at the start position.
    for (const Case& c : cases) EXPECT_EQ(s.Find(c.what, c.start), c.expected) << c.what << " " << c.start;
    EXPECT_EQ(s.Find('c'), 4);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('z'), -1);
}

TEST(CString, ReplaceEveryOccurrence) {
    CString s("0.PNG and 0.PNG");
    EXPECT_EQ(s.Replace("0.PNG", "%d.PNG"), 2);
    EXPECT_STREQ(s, "%d.PNG and %d.PNG");
    // An empty search string replaces nothing and answers 0.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace('%', '#'), 2);
    EXPECT_EQ(s.Remove('#'), 2);
    EXPECT_STREQ(s, "d.PNG and d.PNG");
}

TEST(CString, SubstringsClampToTheText) {
    const CString s("Hello");
    EXPECT_STREQ(s.Left(2), "He");
    EXPECT_STREQ(s.Left(99), "Hello");
    // A negative count gives an empty string, just as Mid past the end does.
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(3), "llo");
    EXPECT_STREQ(s.Mid(1, 3), "ell");
    EXPECT_STREQ(s.Mid(3), "lo");
    EXPECT_STREQ(s.Mid(9), "");
}

TEST(CString, TrimCaseAndCompare) {
    CString s("  \tMixed Case\r\n");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_STREQ(s, "Mixed Case");
    s.MakeUpper();
    EXPECT_STREQ(s, "MIXED CASE");
    s.MakeLower();
    EXPECT_STREQ(s, "mixed case");
    CString t("xxabcxx");
    t.TrimLeft('x');
    t.TrimRight("x");
    EXPECT_STREQ(t, "abc");
    // Compare answers exactly -1, not just some negative value.
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_TRUE(CString("a") < CString("b"));
}

TEST(CString, OperatorsAndConversions) {
    CString a("ab");
    a += 'c';
    a += CString("d");
    EXPECT_TRUE(a == "abcd");
    EXPECT_TRUE("abcd" == a);
    EXPECT_TRUE(a != "x");
    EXPECT_STREQ(a + "e", "abcde");
    EXPECT_STREQ("z" + a, "zabcd");
    EXPECT_EQ(a[1], 'b');
    a.SetAt(0, 'A');
    EXPECT_EQ(a.GetAt(0), 'A');
    // A null pointer gives an empty string.
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
}

TEST(CString, IndexOutsideTheTextIsAClearFailure) {
    CString s("ab");
#ifdef NDEBUG
    EXPECT_THROW(s.GetAt(2), std::out_of_range);
    EXPECT_THROW(s.SetAt(-1, 'x'), std::out_of_range);
#else
    EXPECT_DEATH(s.GetAt(2), "");
#endif
}

} // namespace
