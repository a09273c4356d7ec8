// AnalyzeManager and Share against a recording host: event names and the three logging forms.
#include <gtest/gtest.h>

#include "bridge/AnalyzeManager.h"
#include "bridge/Share.h"
#include "support/RecordingHost.h"

namespace {

// The table is in enum order, and the loop checks each numeric value against its index. Inserting
// a type in the middle therefore fails here even if its name is right.
TEST(AnalyzeManager, EventNamesByType) {
    const std::pair<AnalyzeManager::eTYPE, const char*> table[] = {
        {AnalyzeManager::AREA_OPEN, "AreaOpen"},
        {AnalyzeManager::AREA_ENTER, "AreaEnter"},
        {AnalyzeManager::AREA_LOCK_OPEN, "AreaLockOpen"},
        {AnalyzeManager::AREA_ALL_CLEAR, "AreaAllClear"},
        {AnalyzeManager::AREA_ALL_PERFECT, "AreaAllPerfect"},
        {AnalyzeManager::TALK_SHOW, "TalkShow"},
        {AnalyzeManager::FIRST_GACHA, "FirstGacha"},
        {AnalyzeManager::COLLECTION_COMPLETE, "CollectionComplete"},
        {AnalyzeManager::SHARE, "Share"},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(int(table[i].first), i);
        EXPECT_EQ(AnalyzeManager::getEventName(table[i].first), table[i].second);
    }
    // The nearest values outside the range: 9 is one past SHARE, which is 8, and -1 is one before
    // AREA_OPEN.
    EXPECT_THROW(AnalyzeManager::getEventName(AnalyzeManager::eTYPE(9)), std::out_of_range);
    EXPECT_THROW(AnalyzeManager::getEventName(AnalyzeManager::eTYPE(-1)), std::out_of_range);
}

// The three forms carry no, one or two pairs of a name and a number. The exact list also shows
// that initialize() sends nothing to the host.
TEST(AnalyzeManager, EachFormReachesTheMatchingSendLogBase) {
    qptest::ScopedRecordingHost host;
    AnalyzeManager* analytics = AnalyzeManager::getInstance();
    analytics->initialize();
    analytics->sendAnalyze(AnalyzeManager::SHARE);
    analytics->sendAnalyze(AnalyzeManager::AREA_ENTER, "areaId", 2);
    analytics->sendAnalyze(AnalyzeManager::AREA_LOCK_OPEN, "areaId", 3, "lockNo", 4);

    EXPECT_EQ(host.described(), (std::vector<std::string>{
                                    R"(sendLogBase("Share"))",
                                    R"(sendLogBase("AreaEnter", "areaId", 2))",
                                    R"(sendLogBase("AreaLockOpen", "areaId", 3, "lockNo", 4))",
                                }));
    // Stops the test here if a call is missing, since the next lines index the list up to 2.
    ASSERT_EQ(host.calls().size(), 3u);
    EXPECT_EQ(host.calls()[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host.calls()[1].signature, "(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(host.calls()[2].signature, "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;I)V");
    for (const auto& call : host.calls()) EXPECT_EQ(call.className, "jp/vornk/quimbelpuzzle/MainActivity");

    // The name lookup has to throw before the host is called, so the count of 3 from above must
    // not change.
    EXPECT_THROW(analytics->sendAnalyze(AnalyzeManager::eTYPE(42), "areaId", 1), std::out_of_range);
    EXPECT_EQ(host.calls().size(), 3u) << "a bad type sends nothing";
}

// Reaches the same host method, with the same signature, as AdvertiseManager::shareApp.
TEST(Share, CallsTheHostsShareApp) {
    qptest::ScopedRecordingHost host;
    Share().share();
    EXPECT_EQ(host.described(), std::vector<std::string>{"shareApp()"});
    EXPECT_EQ(host.calls()[0].signature, "()V");
}

}  // namespace
