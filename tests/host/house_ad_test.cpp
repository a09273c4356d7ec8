// The desktop's native ads: the house ad from its packaged file, delivered once per request on the
// engine thread, nothing without a file, and the service the game uses when no host installed one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bridge/NativeAd.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "host/desktop/HouseAdService.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Each test sees only the package it names: the search paths belong to one process-wide FileUtils,
// so the fixture swaps them per test and puts them back afterwards.
class HouseAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        usePackage(qptest::fixture("house_ad/"));
    }
    void TearDown() override { eng::FileUtils::getInstance()->setSearchPaths(mSavedPaths); }
    static void usePackage(const std::string& dir) { eng::FileUtils::getInstance()->setSearchPaths({dir}); }
    // Requests ads and records what each delivery brings.
    int request(NativeAdService& service) {
        // The callback keeps a pointer to the fixture and runs in a later step, not here. The
        // returned handle is what removeNativeAdCallback takes.
        return service.getNativeAdData("1", [this](NativeAdList& list) {
            // Counted before the list is read, so a delivery with an empty list still differs from
            // no delivery.
            ++deliveries;
            while (auto ad = list.next()) ads.push_back(ad);
        });
    }

    eng::Harness harness;
    std::vector<std::string> mSavedPaths;
    int deliveries = 0;
    std::vector<std::shared_ptr<NativeAd>> ads;
};

TEST_F(HouseAdTest, DeliversTheHouseAdOnTheNextFrame) {
    std::vector<std::string> clicks;
    // The click handler holds clicks by reference, so clicks is declared first and outlives the
    // service.
    HouseAdService service({[&](const HouseAd& ad) { clicks.push_back(ad.url); }, nullptr});
    service.registerSpotInline("1", "2", "3");
    request(service);
    EXPECT_EQ(deliveries, 0);
    harness.step();
    ASSERT_EQ(deliveries, 1);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]->getAdTitle(), "Sushi Rally");
    EXPECT_EQ(ads[0]->getAdDescription(), "A test house ad.");
    EXPECT_EQ(ads[0]->getAdSponsored(), "Vornk");
    auto picture = ads[0]->getAdTexture2d();
    ASSERT_NE(picture, nullptr);
    // Unequal sides, 2 by 1, would show up a swapped width and height.
    EXPECT_EQ(picture->getPixelsWide(), 2);
    EXPECT_EQ(picture->getPixelsHigh(), 1);
    ads[0]->onClickNativeAd();
    EXPECT_EQ(clicks, std::vector<std::string>{"https://example.org/sushi"});

    harness.step(10);
    EXPECT_EQ(deliveries, 1) << "one delivery per request";
}

TEST_F(HouseAdTest, ARemovedCallbackIsNeverCalled) {
    HouseAdService service;
    // Request and removal both happen before any frame runs, so the step finds the callback
    // already withdrawn.
    service.removeNativeAdCallback(request(service));
    harness.step();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(HouseAdTest, NothingIsDeliveredWithoutAFileOrWithABadOne) {
    HouseAdService service;
    // The process id keeps test runs that share the temporary directory apart.
    fs::path dir = fs::temp_directory_path() / ("qp_house_ad_" + std::to_string(::getpid()));
    // The ad subdirectory has to exist first, because ofstream creates no directories.
    fs::create_directories(dir / "ad");
    usePackage(dir.string() + "/");
    request(service);
    harness.step();
    EXPECT_EQ(deliveries, 0) << "no file";

    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the request.
    std::ofstream(dir / HouseAdService::FILE) << R"({"title": "T", "description": 5, "sponsor": "S"})";
    // Capturing spans both request and step, so the message is caught whichever of them prints it.
    testing::internal::CaptureStderr();
    request(service);
    harness.step();
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(deliveries, 0);
    EXPECT_NE(error.find(R"(ad/house_ad.json: "description" must be a string)"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST_F(HouseAdTest, AServiceGoneBeforeItsDeliveryDeliversNothing) {
    auto service = std::make_unique<HouseAdService>();
    request(*service);
    // The request is still pending here; the step that follows must not reach the destroyed
    // service.
    service.reset();
    harness.step();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(HouseAdTest, WithNoServiceInstalledNothingIsDelivered) {
    NativeAdService::install(nullptr);
    // Even after installing null, get() yields a service that accepts calls and hands out handles.
    NativeAdService& service = NativeAdService::get();
    service.registerSpotInline("1", "2", "3");
    int first = request(service);
    EXPECT_NE(request(service), first) << "handles stay distinct";
    harness.step(5);
    EXPECT_EQ(deliveries, 0);
}

}  // namespace
