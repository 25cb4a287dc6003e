// The ad facade and bridge on the native path, against the recording fixture manager: the call surface
// as the manager sees it, answers of every kind and from every thread reaching their callback on the
// main thread at the frame's drain point, Java exceptions that leave the game running, and the stress
// of many threads answering at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "game/ads/AdSdk.h"
#include "game/ads/AdsController.h"

namespace jvmtest {
namespace {

using game::AdSdk;
using game::AdSdkAdType;
using game::AdsController;

// Each test sends requests through AdSdk or AdsController, has the fixture's manager answer them,
// runs a frame, and compares what the callbacks recorded. An answer from another thread waits in
// MainThreadQueue until world_.Advance hands it to the callback pending for its ad type, so checks
// on callbacks come after FrameAfterAnswers or an Advance. JvmTest::TearDown answers the four
// types with -1 once the test body is over. A callback still pending then may use fixture members,
// but a test whose callback captures locals has to use it up before returning.
class AdBridge : public JvmTest {
protected:
    std::vector<int32_t> answers_;
    std::vector<std::string> named_;  // outlives the callbacks a test leaves pending
    // The closure holds the fixture and not a local, so it can still run with -1 during TearDown.
    AdSdk::AdCallback Record() {
        return [this](int32_t state) { answers_.push_back(state); };
    }
};

TEST_F(AdBridge, EveryRequestCallsPlayAdWithItsTypeAndAnEmptyStringAfterTheListenerWasRegisteredOnce) {
    for (const AdSdkAdType type : {AdSdkAdType::RewardVideoAD, AdSdkAdType::ShowBanner, AdSdkAdType::ShowInsert, AdSdkAdType::RewardInsert})
        AdSdk::PlayAd(type);
    EXPECT_EQ(Calls(), "PlayAd RewardVideoAD ''\nPlayAd ShowBanner ''\nPlayAd ShowInsert ''\nPlayAd RewardInsert ''");
    // The result is an optional: a call that failed would be empty and fail this comparison as
    // well.
    EXPECT_EQ(Manager().CallStaticInt(Env(), "registrations", "()I", {}), 1);
    // The off-device line belongs to the other path only.
    EXPECT_TRUE(lines_.empty());
    // Failed Java calls are logged and cleared, not thrown, so a missing method or wrong signature
    // would show up here.
    EXPECT_TRUE(exceptions_.empty());
}

TEST_F(AdBridge, ARewardedVideosAnswerIsHandledOnTheMainThreadAtTheNextFrameOnly) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    AdsController::instance().PlayVideoAds([&](bool) { threads.push_back(std::this_thread::get_id()); });
    AnswerOnThread("RewardVideoAD", 1);
    // Waits for the answering thread without running a frame. The checks below therefore see an
    // answer that has arrived and is queued, not one that is merely late.
    JoinAnswerers();
    EXPECT_TRUE(threads.empty());  // arrived, and waits for the frame
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u);
    world_.Advance(1);
    EXPECT_EQ(threads, std::vector<std::thread::id>{mainThread});
}

TEST_F(AdBridge, TheAnswerStateDecidesTheRewardAndOnlyZeroAndOneReachTheCaller) {
    struct Case {
        int32_t state;
        std::vector<bool> rewards;
        std::vector<std::string> lines;
    };
    // State 1 earns true and 0 earns false, each with a closing line of its own. States 2 and -7
    // are logged by the first two lines but leave the caller's callback uncalled, so their rewards
    // stay empty.
    const Case cases[] = {
        {1, {true}, {"发放奖励", "i:1", "aaaaaaaaaaaaa"}},
        {0, {false}, {"发放奖励", "i:0", "bbbbbbbbbbbbb"}},
        {2, {}, {"发放奖励", "i:2"}},
        {-7, {}, {"发放奖励", "i:-7"}},
    };
    for (const Case& c : cases) {
        std::vector<bool> rewards;
        AdsController::instance().PlayVideoAds([&](bool earned) { rewards.push_back(earned); });
        // Drops what the request itself logged, leaving the answer's lines alone for the
        // comparison.
        lines_.clear();
        AnswerOnThread("RewardVideoAD", c.state);
        FrameAfterAnswers();
        EXPECT_EQ(rewards, c.rewards) << c.state;
        EXPECT_EQ(lines_, c.lines) << c.state;

        // The request is answered: a second answer finds nothing, and says nothing.
        lines_.clear();
        // Sent as 1 even after a 2 or -7: rewards staying empty then shows that an ignored state
        // uses up the request too.
        AnswerOnThread("RewardVideoAD", 1);
        FrameAfterAnswers();
        EXPECT_EQ(rewards, c.rewards) << c.state;
        EXPECT_TRUE(lines_.empty()) << c.state;
    }
}

TEST_F(AdBridge, ANewerRequestReplacesThePendingCallbackOfItsType) {
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, [this](int32_t) { named_.push_back("first"); });
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, [this](int32_t) { named_.push_back("second"); });
    // Nothing in the test answers this one. It runs in TearDown and appends to named_, which is
    // why that list is a member.
    AdSdk::PlayAd(AdSdkAdType::ShowInsert, [this](int32_t) { named_.push_back("interstitial"); });
    AnswerOnThread("RewardVideoAD", 1);
    // The first answer ran "second"; this one finds nothing, since "first" was dropped when it was
    // replaced and not kept in line behind it.
    AnswerOnThread("RewardVideoAD", 1);
    AnswerOnThread("ShowBanner", 1);  // nothing pending for it
    FrameAfterAnswers();
    EXPECT_EQ(named_, std::vector<std::string>{"second"});
}

TEST_F(AdBridge, AnAnswerSentBeforePlayAdReturnsIsNotLost) {
    for (const char* mode : {"inside", "thread"}) {
        answers_.clear();
        Script(mode, 1);
        // In "inside" mode the answer is sent while PlayAd is still on the stack, and in "thread"
        // mode it may win the race, so the callback has to be pending before the Java call begins.
        AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, Record());
        FrameAfterAnswers();
        EXPECT_EQ(answers_, std::vector<int32_t>{1}) << mode;
    }
}

TEST_F(AdBridge, APlayAdThatRaisesIsLoggedWithItsJavaStackAndForgetsItsCallback) {
    Script("raise");
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, Record());
    ASSERT_EQ(exceptions_.size(), 1u);
    EXPECT_NE(exceptions_[0].find("java.lang.IllegalStateException: no ad network for RewardVideoAD"), std::string::npos) << exceptions_[0];
    EXPECT_NE(exceptions_[0].find("at com.AdInterface.AdMgr.PlayAd(AdMgr.java"), std::string::npos) << exceptions_[0];

    // Also when it answered first: the failed request grants nothing.
    Script("inside", 1, true);
    // The manager answers 1 and then throws. The failure must discard the callback before the next
    // frame, or that early answer would still grant the reward.
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, Record());
    AnswerOnThread("RewardVideoAD", 1);
    FrameAfterAnswers();
    EXPECT_TRUE(answers_.empty());
    // One exception for each failed request; the late answers add none.
    EXPECT_EQ(exceptions_.size(), 2u);

    // The game goes on: the next request works.
    Script("thread", 1);
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, Record());
    FrameAfterAnswers();
    EXPECT_EQ(answers_, std::vector<int32_t>{1});
}

TEST_F(AdBridge, ACallbackThatRaisesIsNotGrantedASecondTime) {
    int calls = 0;
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, [&](int32_t) {
        ++calls;
        throw std::runtime_error("screen gone");
    });
    // The throw is caught and logged during the frame instead of escaping world_.Advance, and the
    // callback is used up although it did not finish.
    AnswerOnThread("RewardVideoAD", 1);
    FrameAfterAnswers();
    AnswerOnThread("RewardVideoAD", 1);
    FrameAfterAnswers();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(exceptions_.size(), 1u);
    EXPECT_NE(exceptions_[0].find("screen gone"), std::string::npos);
}

TEST_F(AdBridge, TheManagerCannotReachTheControllersUnconditionalRewardByName) {
    std::vector<bool> rewards;
    AdsController::instance().PlayVideoAds([&](bool earned) { rewards.push_back(earned); });
    // The call itself succeeds: both attempts are refused inside Java, and the manager records
    // them as the two "refused" lines checked below.
    ASSERT_TRUE(Call("reachControllerByName", "(Ljava/lang/String;)V", {Text("RewardVideoAD")}));
    world_.Advance(2);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Calls(), "PlayAd RewardVideoAD ''\nrefused reflection NoSuchMethodException\nrefused handler UnsupportedOperationException");
    // The listener's own method still answers.
    AnswerOnThread("RewardVideoAD", 0);
    FrameAfterAnswers();
    // The video was still pending after the refused attempts. This answer also releases the
    // callback that captured the local rewards.
    EXPECT_EQ(rewards, std::vector<bool>{false});
}

TEST_F(AdBridge, TheControllersOwnJavaCallBackGrantsThePendingVideoWhateverItsText) {
    std::vector<bool> rewards;
    AdsController::instance().PlayVideoAds([&](bool earned) { rewards.push_back(earned); });
    lines_.clear();
    // Runs the callback directly, with no frame in between, and grants the video although the text
    // names another type.
    AdsController::instance().JavaCallBack("ShowInsert");
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(lines_, (std::vector<std::string>{"JavaCallBack", "发放奖励", "i:1", "aaaaaaaaaaaaa"}));
    AdsController::instance().JavaCallBack("RewardVideoAD");
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(AdBridge, TheListenerRefusesAnAnswerThatIsNotAStringAndAnInt) {
    // Through the listener's proxy with arguments of the wrong kinds, as a careless manager might.
    JNIEnv* env = Env();
    // Frees the local references made below when the test ends.
    const engine::JavaLocalFrame frame(env);
    // Leaves a callback pending, so that an answer wrongly let through would show in answers_.
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, Record());
    jclass mgr = Manager().get();
    jobject listener = env->GetStaticObjectField(mgr, env->GetStaticFieldID(mgr, "listener", "Lcom/AdInterface/IAdSdkAdListener;"));
    ASSERT_NE(listener, nullptr);
    jclass iface = env->GetObjectClass(listener);
    jmethodID answer = env->GetMethodID(iface, "JavaCallBack", "(Ljava/lang/String;I)V");
    env->CallVoidMethod(listener, answer, nullptr, 1);
    ASSERT_TRUE(env->ExceptionCheck());
    // JNI allows few calls while an exception is pending, so it is cleared before the frame runs.
    env->ExceptionClear();
    world_.Advance(1);
    EXPECT_TRUE(answers_.empty());
}

TEST_F(AdBridge, GetSdkFieldAsksTheManagerAndAFailureReadsZero) {
    ASSERT_TRUE(Call("scriptGetFiled", "(IZ)V", {engine::JavaArg(2), JavaBool(false)}));
    EXPECT_EQ(AdSdk::GetSdkField("getInsertFrequency"), 2);
    // The value is still scripted as 2, but the manager now throws, so the 0 below comes from the
    // failure.
    ASSERT_TRUE(Call("scriptGetFiled", "(IZ)V", {engine::JavaArg(2), JavaBool(true)}));
    EXPECT_EQ(AdSdk::GetSdkField("getInsertFrequency"), 0);
    ASSERT_EQ(exceptions_.size(), 1u);
    EXPECT_NE(exceptions_[0].find("java.lang.IllegalArgumentException: no value getInsertFrequency"), std::string::npos);
    EXPECT_NE(exceptions_[0].find("at com.AdInterface.AdMgr.GetFiled(AdMgr.java"), std::string::npos);
    EXPECT_EQ(Calls(), "GetFiled getInsertFrequency\nGetFiled getInsertFrequency");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AdBridge, AnInterstitialThroughTheFacadeIsOverAtOnceWithoutTheManager) {
    int over = 0;
    AdsController::instance().ShowInster([&] { ++over; });
    EXPECT_EQ(over, 1);
    EXPECT_EQ(Calls(), "");
}

TEST_F(AdBridge, ManyThreadsAnsweringAtOnceAreEachHandledOnceOnTheMainThreadInTheirOrder) {
    constexpr int kThreads = 8, kAnswers = 10000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int32_t>> byThread(kThreads);
    int offMain = 0, handled = 0;
    bool stopping = false;
    // Each answer re-requests, so that the next answer of any thread finds a pending callback.
    std::function<void(int32_t)> handle = [&](int32_t state) {
        // Lets the closing answer use up the last callback without requesting again, which would
        // leave a reference to these locals pending.
        if (stopping) return;
        offMain += std::this_thread::get_id() != mainThread;
        ++handled;
        // A state packs the thread and its running number: 300042 is answer 42 of thread 3. The
        // factor has to stay above kAnswers, or the two would overlap.
        byThread[state / 100000].push_back(state % 100000);
        AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, handle);
    };
    AdSdk::PlayAd(AdSdkAdType::RewardVideoAD, handle);
    ASSERT_TRUE(Call("stress", "(Ljava/lang/String;II)V", {Text("RewardVideoAD"), engine::JavaArg(kThreads), engine::JavaArg(kAnswers)}));
    // A lost answer would otherwise keep the loop below running forever; with the deadline it
    // fails the count of 80000 instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (handled < kThreads * kAnswers && std::chrono::steady_clock::now() < deadline) world_.Advance(1);
    JoinAnswerers();
    // Extra frames give a duplicate answer the chance to push the count too high.
    world_.Advance(3);

    EXPECT_EQ(handled, kThreads * kAnswers);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
    std::vector<int32_t> inOrder(kAnswers);
    for (int i = 0; i < kAnswers; ++i) inOrder[i] = i;
    // Order is checked within each thread; how the threads interleave is left open.
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(byThread[t] == inOrder) << "thread " << t << " got " << byThread[t].size();
    EXPECT_TRUE(exceptions_.empty());
    stopping = true;
    AdSdk::JavaCallBack("RewardVideoAD", 0);  // the last re-request's callback captured this test's locals
}

}  // namespace
}  // namespace jvmtest
