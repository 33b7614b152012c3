/*
 * Checks the captured game log: each line starts with the program prefix, an optional warning
 * label and the library name, control characters are escaped, keyed warnings print once, and
 * captures nest.
 */
#include "tessel/kv_log.h"

#include <gtest/gtest.h>

namespace {

TEST(KvLog, LinesNameTheLibrary) {
    KvLogCapture log;
    KvLogWrite("tessel", KV_WARN, "file %s is %d bytes", "x.ini", 3);
    // A percent sign inside an argument is printed as it is, and an info line carries no warning
    // label.
    KvLogWrite("chime", KV_INFO, "%s", "100% done");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "hoverfare: warning: tessel: file x.ini is 3 bytes");
    EXPECT_EQ(log.Lines()[1], "hoverfare: chime: 100% done");
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.WarningsContaining("x.ini"), 1);
    EXPECT_EQ(log.WarningsContaining("done"), 0);
}

TEST(KvLog, ControlCharactersArePrintedEscaped) {
    KvLogCapture log;
    KvLogWrite("game", KV_WARN, "%s: bad", "Levels/Level_001.map\r\n\t\x1b[2J\x7f");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "hoverfare: warning: game: Levels/Level_001.map\\r\\n\\t\\x1B[2J\\x7F: bad");
}

TEST(KvLog, WarnOncePerKey) {
    KvResetWarnOnce();
    KvLogCapture log;
    for (int i = 0; i < 3; ++i) KvWarnOnce("wrap-0", "wrap of 0 in %s", "level 1");
    KvWarnOnce("other", "another");
    EXPECT_EQ(log.Warnings(), 2);
}

TEST(KvLog, CapturesNest) {
    KvLogCapture outer;
    {
        KvLogCapture inner;
        KvLog(KV_WARN, "inner");
        EXPECT_EQ(inner.Warnings(), 1);
    }
    KvLog(KV_WARN, "outer");
    // The inner capture's warning never reaches the outer one, and KvLog names the library game.
    EXPECT_EQ(outer.Warnings(), 1);
    EXPECT_EQ(outer.Lines()[0], "hoverfare: warning: game: outer");
}

} // namespace
