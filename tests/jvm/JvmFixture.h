// Tests against a real embedded Java VM whose class path holds the fixture classes of tests/jvm/java:
// an ad manager that records every call and answers as a test scripts it, and a probe for the bridge.
// The VM starts once per process; each test begins with a fresh fixture script, world and log, and
// ends with no answer left in flight or pending.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaVm.h"
#include "game/ads/AdSdk.h"

namespace jvmtest {

inline JNIEnv* Env() { return engine::JavaVm::Env(); }

inline jvalue Text(const std::string& text) { return engine::JavaArg(engine::NewJavaString(Env(), text)); }

// A static String method's result.
inline std::string CallText(const engine::JavaClass& c, const char* method) {
    JNIEnv* env = Env();
    const engine::JavaLocalFrame frame(env);
    jmethodID id = env->GetStaticMethodID(c.get(), method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(c.get(), id));
    EXPECT_FALSE(engine::JavaFailed(env, method));
    return engine::JavaString(env, text);
}

class JvmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!engine::JavaVm::Running()) {
            ASSERT_EQ(engine::JavaVm::StartEmbedded(MATCHFALL_AD_FIXTURE_JAR), "");
        }
    }

    void SetUp() override {
        engine::Log::SetEcho(false);
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string& stack, engine::LogType type) {
            (type == engine::LogType::Exception ? exceptions_ : lines_).push_back(type == engine::LogType::Exception ? text + "\n" + stack : text);
        });
        ASSERT_TRUE(Manager());
        Call("reset", "()V", {});
    }

    void TearDown() override {
        Call("joinAnswerers", "()V", {});
        engine::MainThreadQueue::Drain();
        // Callbacks still pending would outlive what they captured.
        for (const char* type : {"RewardVideoAD", "ShowBanner", "ShowInsert", "RewardInsert"}) game::AdSdk::JavaCallBack(type, -1);
        EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
        engine::Log::RemoveHook(hook_);
        engine::Log::SetEcho(true);
    }

    static const engine::JavaClass& Manager() {
        static const engine::JavaClass manager = engine::JavaClass::Find("com.AdInterface.AdMgr");
        return manager;
    }
    static bool Call(const char* method, const char* signature, std::initializer_list<jvalue> args) {
        const engine::JavaLocalFrame frame(Env());
        return Manager().CallStaticVoid(Env(), method, signature, args);
    }

    // What PlayAd does next: "none", "inside" (answers before returning), "thread" (answers from a new
    // thread), "raise"; raiseAfter throws after the answer.
    static void Script(const char* mode, int state = 1, bool raiseAfter = false) {
        JNIEnv* env = Env();
        const engine::JavaLocalFrame frame(env);
        ASSERT_TRUE(Call("script", "(Ljava/lang/String;IZ)V", {Text(mode), engine::JavaArg(state), JavaBool(raiseAfter)}));
    }
    static void AnswerOnThread(const std::string& type, int state) {
        const engine::JavaLocalFrame frame(Env());
        ASSERT_TRUE(Call("answerOnThread", "(Ljava/lang/String;I)V", {Text(type), engine::JavaArg(state)}));
    }
    static void JoinAnswerers() { ASSERT_TRUE(Call("joinAnswerers", "()V", {})); }
    // The manager's record of the game's calls, one per line.
    static std::string Calls() { return CallText(Manager(), "calls"); }

    // Every answer sent so far has arrived: the next frame handles them.
    void FrameAfterAnswers() {
        JoinAnswerers();
        world_.Advance(1);
    }

    static jvalue JavaBool(bool value) {
        jvalue v;
        v.z = value ? JNI_TRUE : JNI_FALSE;
        return v;
    }

    engine::World world_;
    std::vector<std::string> lines_;       // information, warning and error lines
    std::vector<std::string> exceptions_;  // exception text and stack
    int hook_ = 0;
};

}  // namespace jvmtest
