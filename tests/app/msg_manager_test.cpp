// MsgManager: formatting with checked arguments, line breaks, the 1023-byte limit, absent keys, and what
// the content check uses (argument kinds of texts and of requests).
#include <gtest/gtest.h>

#include "data/SqliteManager.h"
#include "support/TempDataDir.h"
#include "text/MsgManager.h"

namespace {

class MsgManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "break" holds backslashes and letters, not control characters; the caller gets the real
        // line break. The last three formats are bad on purpose: storing them is accepted, and the
        // error comes when one is requested.
        msg->setMessages({
            {"count", "%d/%d"},
            {"title", "%s  %d / %d"},
            {"break", "one\\r\\ntwo"},
            {"percent", "100%% %s"},
            {"padded", "[%03d|%-4s|%5.1f|%x|%c]"},
            {"bare", "no arguments"},
            {"counter", "%n"},
            {"star", "%*d"},
            {"unfinished", "50%"},
        });
    }
    // One shared instance; SetUp gives it these messages before each test of the fixture.
    MsgManager* msg = MsgManager::getInstance();
};

// Text arguments may be a std::string or a literal. In "padded", 7 becomes 007 and "ab" is filled
// to four places on the right. 2.25 is exact in binary, so the tie rounds to the even digit,
// giving 2.2, and the width of 5 adds two spaces.
TEST_F(MsgManagerTest, FormatsWithTheArgumentsPassed) {
    EXPECT_EQ(msg->getMsg("count", 3, 5), "3/5");
    EXPECT_EQ(msg->getMsg("title", std::string("Sushi bay"), 2, 10), "Sushi bay  2 / 10");
    EXPECT_EQ(msg->getMsg("break"), "one\r\ntwo");
    EXPECT_EQ(msg->getMsg("percent", "done"), "100% done");
    EXPECT_EQ(msg->getMsg("padded", 7, "ab", 2.25, 255, 'Q'), "[007|ab  |  2.2|ff|Q]");
    EXPECT_EQ(msg->getMsg("bare", 1, 2), "no arguments") << "extra arguments are ignored, as printf does";
}

// Plain printf has undefined behaviour for missing or wrongly typed arguments; here they must
// raise invalid_argument before any formatting. An unknown key is a different error, out_of_range.
TEST_F(MsgManagerTest, MismatchesAndAbsentKeysAreErrorsNamingTheKey) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { msg->getMsg("count", 3); }, "\"count\""},                     // too few
        {[&] { msg->getMsg("count", "3", 5); }, "\"count\""},                // a text for %d
        {[&] { msg->getMsg("title", 1, 2, 3); }, "\"title\""},               // an integer for %s
        {[&] { msg->getMsg("padded", 7, "ab", 2, 1, 'c'); }, "\"padded\""},  // an integer for %f
        {[&] { msg->getMsg("counter", 1); }, "%n"},
        {[&] { msg->getMsg("star", 3, 4); }, "\"star\""},
        {[&] { msg->getMsg("unfinished"); }, "\"unfinished\""},
    };
    for (const auto& [call, named] : cases) {
        try {
            call();
            // Records the failure and carries on, so one accepted mismatch does not hide the
            // results of the remaining cases.
            ADD_FAILURE() << "passed: " << named;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
    try {
        msg->getMsg("no_such_key");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"no_such_key\""), std::string::npos) << e.what();
    }
}

// The leading "a" makes the cut fall inside a character. After it 1022 bytes are left, which hold
// 340 characters of 3 bytes and leave 2 over, so the result is 1 + 1020 = 1021 bytes. Without the
// "a", 341 characters would fill 1023 exactly and the boundary rule would go untested.
TEST_F(MsgManagerTest, LongResultsStopAt1023BytesOnACharacterBoundary) {
    std::string kana;
    for (int i = 0; i < 400; ++i) kana += "\xE3\x81\x82";  // 3 bytes each
    msg->setMessages({{"long", "%s"}, {"ascii", "%s"}});
    EXPECT_EQ(msg->getMsg("ascii", std::string(2000, 'a')).size(), 1023u);
    std::string cut = msg->getMsg("long", "a" + kana);
    EXPECT_EQ(cut.size(), 1u + 340 * 3);
    // The shortened text must be an unchanged beginning of the full one, with no mark added at the
    // cut.
    EXPECT_EQ(cut, ("a" + kana).substr(0, cut.size()));
}

// A signature has one letter per argument: i for integers of any listed width, s for texts, f for
// floating point. %x and %c count as i, and %% takes no argument and so adds no letter.
TEST_F(MsgManagerTest, WhatTheContentCheckUses) {
    const std::pair<const char*, const char*> texts[] = {
        {"%s  %d / %d", "sii"},       {"100%% %s", "s"}, {"[%03d|%-4s|%5.1f|%x|%c]", "isfii"}, {"plain", ""},
        {"%ld %lld %hd %zu", "iiii"},
    };
    for (const auto& [text, signature] : texts) EXPECT_EQ(MsgManager::signatureOf(text), signature) << text;
    EXPECT_THROW(MsgManager::signatureOf("%p"), std::invalid_argument);

    msg->getMsg("count", 1, 2);
    msg->getMsg("title", "x", 1, 2);
    // getMsg remembers each key together with the kinds of arguments it was called with, in the
    // same letters, so the two can be compared.
    EXPECT_TRUE(msg->getRequests().count({"count", "ii"}));
    EXPECT_TRUE(msg->getRequests().count({"title", "sii"}));

    // "a" fits and is not reported. "b" gets an integer for %s, "c" uses the refused %n, and "d"
    // has no text, which makes three problems, here in the order of the requests.
    std::vector<std::string> problems = MsgManager::checkRequests(
        {{"a", "%d"}, {"b", "%s"}, {"c", "%n"}}, {{"a", "i"}, {"b", "i"}, {"c", ""}, {"d", ""}});
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("\"b\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"c\""), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"d\""), std::string::npos) << problems[2];
}

// Four rows give three messages, because "greeting" occurs twice and the later row replaces the
// earlier. SQL leaves backslashes alone, so the line break is stored as letters, as in the
// fixture, and still comes out real.
TEST(MsgManagerLoad, InitializeReadsTheMessageTable) {
    qptest::TempDataDir dir;
    SqliteManager::getInstance()->create(
        "create table msg (msg_key text not null default '', msg_text text not null default '');"
        "insert into msg values ('stage', 'Stage %d'), ('greeting', 'first'), ('greeting', 'second'),"
        "('lines', 'a\\r\\nb');");
    MsgManager* msg = MsgManager::getInstance();
    msg->initialize();
    EXPECT_EQ(msg->getMsg("stage", 4), "Stage 4");
    EXPECT_EQ(msg->getMsg("greeting"), "second");
    EXPECT_EQ(msg->getMsg("lines"), "a\r\nb");
    EXPECT_EQ(msg->getMessages().size(), 3u);
}

}  // namespace
