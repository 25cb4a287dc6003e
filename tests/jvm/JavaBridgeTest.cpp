// The engine's JNI layer against a real VM: threads are attached on first use and detached at their
// end; a failed call (missing class or method, a Java exception) is logged with its Java stack, cleared,
// and reported as failed; text crosses as UTF-8 both ways.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "JvmFixture.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaVm.h"

namespace jvmtest {
namespace {

class JavaBridge : public JvmTest {
protected:
    static const engine::JavaClass& Probe() {
        static const engine::JavaClass probe = engine::JavaClass::Find("matchfall.probe.Probe");
        return probe;
    }
    static int ThreadsNamed(const std::string& name) {
        const engine::JavaLocalFrame frame(Env());
        return Probe().CallStaticInt(Env(), "threadsNamed", "(Ljava/lang/String;)I", {Text(name)}).value_or(-1);
    }
};

TEST_F(JavaBridge, ANativeThreadIsAttachedWhileItCallsInAndDetachedWhenItEnds) {
    ASSERT_TRUE(Probe());
    int whileRunning = -1;
    std::optional<int32_t> twice;
    std::thread worker([&] {
        twice = Probe().CallStaticInt(Env(), "twice", "(I)I", {engine::JavaArg(21)});
        whileRunning = ThreadsNamed("matchfall-native");
    });
    worker.join();
    EXPECT_EQ(twice, 42);
    EXPECT_EQ(whileRunning, 1);
    EXPECT_EQ(ThreadsNamed("matchfall-native"), 0);
    EXPECT_TRUE(exceptions_.empty());
}

TEST_F(JavaBridge, AFailedCallIsLoggedWithItsJavaStackClearedAndReportedAsFailed) {
    struct Case {
        const char* what;
        std::function<bool()> call;  // true when the call reported success
        const char* logged;
        const char* javaFrame;  // a line of the logged Java stack
    };
    const Case cases[] = {
        {"missing class", [] { return static_cast<bool>(engine::JavaClass::Find("matchfall.probe.Nowhere")); },
         "java.lang.ClassNotFoundException: matchfall.probe.Nowhere", "at java.base/java.lang.Class.forName"},
        {"missing method", [] { return Probe().CallStaticVoid(Env(), "absent", "()V", {}); }, "java.lang.NoSuchMethodError: absent", "NoSuchMethodError"},
        {"raising method",
         [] {
             const engine::JavaLocalFrame frame(Env());
             return Probe().CallStaticVoid(Env(), "raise", "(Ljava/lang/String;)V", {Text("broken on purpose")});
         },
         "java.lang.IllegalStateException: broken on purpose", "at matchfall.probe.Probe.raise(Probe.java"},
        {"int method of another signature",
         [] {
             const engine::JavaLocalFrame frame(Env());
             return Manager().CallStaticInt(Env(), "GetFiled", "(I)I", {engine::JavaArg(1)}).has_value();
         },
         "java.lang.NoSuchMethodError: static Lcom/AdInterface/AdMgr;.GetFiled(I)I", "NoSuchMethodError"},
    };
    for (const Case& c : cases) {
        exceptions_.clear();
        EXPECT_FALSE(c.call()) << c.what;
        ASSERT_EQ(exceptions_.size(), 1u) << c.what;
        EXPECT_NE(exceptions_[0].find(c.logged), std::string::npos) << c.what << ": " << exceptions_[0];
        EXPECT_NE(exceptions_[0].find(c.javaFrame), std::string::npos) << c.what << ": " << exceptions_[0];
        EXPECT_FALSE(Env()->ExceptionCheck()) << c.what;
        EXPECT_EQ(Probe().CallStaticInt(Env(), "twice", "(I)I", {engine::JavaArg(4)}), 8) << c.what;
    }
}

TEST_F(JavaBridge, TextCrossesAsUtf8BothWays) {
    JNIEnv* env = Env();
    const engine::JavaLocalFrame frame(env);
    for (const char* text : {"", "RewardVideoAD", "播放广告 🎬 end"}) {
        jstring java = engine::NewJavaString(env, text);
        EXPECT_EQ(engine::JavaString(env, java), text);
    }
    // The emoji is one code point and two UTF-16 units in Java.
    EXPECT_EQ(env->GetStringLength(engine::NewJavaString(env, "🎬")), 2);
}

}  // namespace
}  // namespace jvmtest
