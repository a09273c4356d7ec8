// The JNI bridge against a real JVM started in this process: every game call reaches the stand-in host
// activity's static method with the right signature and arguments, and the activity's native reports run
// the stored rewarded-video callbacks. This is the contract an Android host activity must meet.
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "bridge/AdvertiseManager.h"
#include "bridge/AnalyzeManager.h"
#include "bridge/HostActivity.h"
#include "bridge/Share.h"
#include "host/jni/JniHostBridge.h"

// The JVM signals itself (SIGSEGV for null checks and safepoints), and keeps memory for the process's life.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace {

// Whether loading the library (the class's System.loadLibrary) installed the JNI bridge.
bool gLoadInstalledBridge = false;

// One JVM per process (a JVM cannot be created twice); it lives until the process ends. The stand-in
// activity's class is initialised at once, which loads the library.
JNIEnv* jvmEnv() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + QP_TEST_JAVA_CLASSES;
        std::vector<std::string> texts = {
            classPath, "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData"};
        std::vector<JavaVMOption> options;
        for (std::string& text : texts) options.push_back({text.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = jint(options.size());
        args.options = options.data();
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK)
            return (JNIEnv*)nullptr;
        eng::HostBridge::install(nullptr);
        // JNI's FindClass initialises the class, and so loads the library.
        jclass activity = created->FindClass("jp/vornk/quimbelpuzzle/MainActivity");
        if (!activity) return created;  // the fixture reports it
        created->DeleteLocalRef(activity);
        gLoadInstalledBridge = dynamic_cast<JniHostBridge*>(eng::HostBridge::installed()) != nullptr;
        return created;
    }();
    return env;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = jvmEnv();
        ASSERT_NE(env, nullptr) << "the JVM did not start";
        activity = env->FindClass("jp/vornk/quimbelpuzzle/MainActivity");
        ASSERT_NE(activity, nullptr) << "the stand-in activity is not on the class path "
                                     << QP_TEST_JAVA_CLASSES;
        takeCalls();
        // Each test starts with the bridge, whatever an earlier test in this process installed.
        JavaVM* vm = nullptr;
        env->GetJavaVM(&vm);
        eng::HostBridge::install(std::make_unique<JniHostBridge>(vm));
        audio()->setBgmVolume(0.6f);
        audio()->setSeVolume(0.3f);
    }
    void TearDown() override {
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "no Java exception is left pending";
        }
        if (activity) env->DeleteLocalRef(activity);
    }
    static AudioManager* audio() { return AudioManager::getInstance(); }

    // What the activity recorded since the last take.
    std::vector<std::string> takeCalls() {
        jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(activity, take));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string all = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        std::vector<std::string> lines;
        for (size_t start = 0; !all.empty() && start <= all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // Java calls the native report, as the host activity does.
    void report(const std::string& name) {
        jmethodID method = env->GetStaticMethodID(activity, "report", "(Ljava/lang/String;)V");
        jstring text = env->NewStringUTF(name.c_str());
        env->CallStaticVoidMethod(activity, method, text);
        env->DeleteLocalRef(text);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }

    JNIEnv* env = nullptr;
    jclass activity = nullptr;
};

TEST_F(JniBridgeTest, LoadingTheLibraryInstallsTheBridge) {
    EXPECT_TRUE(gLoadInstalledBridge);
}

TEST_F(JniBridgeTest, EveryGameCallReachesItsJavaMethod) {
    AdvertiseManager* ads = AdvertiseManager::getInstance();
    ads->showInterstitial();
    ads->showRewardedVideoHint(nullptr, nullptr, nullptr);
    ads->jniCallbackCloseHint();
    ads->showRewardedVideoGacha(nullptr, nullptr, nullptr);
    ads->jniCallbackCloseGacha();
    ads->showRewardedVideoStamina(nullptr, nullptr, nullptr);
    ads->jniCallbackCloseStamina();
    ads->shareApp();
    Share().share();
    AnalyzeManager* analytics = AnalyzeManager::getInstance();
    analytics->sendAnalyze(AnalyzeManager::SHARE);
    analytics->sendAnalyze(AnalyzeManager::TALK_SHOW, "count", 3);
    analytics->sendAnalyze(AnalyzeManager::AREA_LOCK_OPEN, "areaId", 2, "lockNo", 5);

    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{
                  "showAdInterstitial()",
                  "showAdRewardedVideoHint()",
                  "showAdRewardedVideoGacha()",
                  "showAdRewardedVideoStamina()",
                  "shareApp()",
                  "shareApp()",
                  "sendLogBase(String: Share)",
                  "sendLogBase(String, String, int: TalkShow, count, 3)",
                  "sendLogBase(String, String, int, String, int: AreaLockOpen, areaId, 2, lockNo, 5)",
              }));
}

// One rewarded kind and the names of its native reports.
struct Kind {
    const char* name;
    void (AdvertiseManager::*show)(AdvertiseManager::Callback, AdvertiseManager::Callback,
                                   AdvertiseManager::Callback);
};

// Names the kind in test output.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

class JniReportTest : public JniBridgeTest, public ::testing::WithParamInterface<Kind> {
protected:
    void show() {
        (AdvertiseManager::getInstance()->*GetParam().show)([this] { log.push_back("rewarded"); },
                                                            [this] { log.push_back("closed"); },
                                                            [this] { log.push_back("noload"); });
        EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0);
        EXPECT_FLOAT_EQ(audio()->getSeVolume(), 0);
    }
    std::string name(const char* outcome) { return outcome + std::string(GetParam().name); }
    void expectRestored() {
        EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0.6f);
        EXPECT_FLOAT_EQ(audio()->getSeVolume(), 0.3f);
    }
    std::vector<std::string> log;
};

TEST_P(JniReportTest, RewardedThenClosed) {
    show();
    report(name("rewardedVideo"));
    EXPECT_EQ(log, std::vector<std::string>{"rewarded"});
    EXPECT_FLOAT_EQ(audio()->getBgmVolume(), 0) << "muted until the video closes";
    report(name("closedVideo"));
    EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"}));
    expectRestored();
}

TEST_P(JniReportTest, ClosedEarly) {
    show();
    report(name("closedVideo"));
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    expectRestored();
}

TEST_P(JniReportTest, NotLoaded) {
    show();
    report(name("noLoadVideo"));
    EXPECT_EQ(log, std::vector<std::string>{"noload"});
    expectRestored();
}

INSTANTIATE_TEST_SUITE_P(Kinds, JniReportTest,
                         ::testing::Values(Kind{"Hint", &AdvertiseManager::showRewardedVideoHint},
                                           Kind{"Gacha", &AdvertiseManager::showRewardedVideoGacha},
                                           Kind{"Stamina", &AdvertiseManager::showRewardedVideoStamina}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(JniBridgeTest, CallsThatFindNoMethodDoNothing) {
    eng::HostBridge* host = eng::HostBridge::installed();
    host->callStaticVoidMethod("jp/vornk/quimbelpuzzle/NoSuchActivity", "shareApp", "()V", {});
    host->callStaticVoidMethod(HostActivity::CLASS_NAME, "noSuchMethod", "()V", {});
    host->callStaticVoidMethod(HostActivity::CLASS_NAME, "sendLogBase", "(I)V", {7});
    // Arguments that do not fit the signature are not passed at all.
    host->callStaticVoidMethod(HostActivity::CLASS_NAME, "sendLogBase", "(Ljava/lang/String;)V", {7});
    host->callStaticVoidMethod(HostActivity::CLASS_NAME, "sendLogBase", "(Ljava/lang/String;)V", {});
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniBridgeTest, AJavaExceptionDoesNotReachTheGame) {
    HostActivity::call("fail", "()V");
    EXPECT_FALSE(env->ExceptionCheck());
    HostActivity::call("shareApp", "()V");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"shareApp()"});
}

TEST_F(JniBridgeTest, TextsArriveAsTheirUtf16Units) {
    // Japanese, an emoji beyond the BMP (a surrogate pair), and a malformed byte.
    HostActivity::call("echo", "(Ljava/lang/String;)V", {std::string("a\xE5\xAF\xBF\xF0\x9F\x8D\xA3\xFF")});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"echo(61 5bff d83c df63 fffd)"});
}

}  // namespace
