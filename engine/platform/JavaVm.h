// The process's one Java VM and each thread's way into it. The desktop game embeds a VM with a class
// path of its choosing; an app that hosts the game (Android) hands over its own VM and class loader.
// A native thread that calls in is attached on first use and detached when it ends. Classes are found
// by name through the VM's class loader, so lookups work alike on every thread.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JavaVm {
public:
    // Starts the embedded VM with classPath (folders or jars, ':'-separated) and further VM options
    // ("-Dname=value"). Empty when it runs, else what failed. One VM per process: a second start fails.
    static std::string StartEmbedded(const std::string& classPath, const std::vector<std::string>& options = {});
    // Takes a VM and the class loader of the app's classes from a host; the bridge's own Java class must
    // be among those classes.
    static std::string Adopt(JavaVM* vm, jobject classLoader);

    static bool Running();
    // The calling thread's environment, attaching the thread when it has none; null without a VM.
    static JNIEnv* Env();

    // A global reference to the class of that dotted name ("com.AdInterface.AdMgr"), kept for the run;
    // null when the VM has none. A missing class is logged as an exception unless quiet.
    static jclass FindClass(std::string_view dottedName, bool quiet = false);
    // The loader of the app's classes (global reference); null without a VM.
    static jobject ClassLoader();
};

// After a call into Java: when an exception is pending, logs it as an exception (its text and Java
// stack) naming `what`, clears it and answers true.
bool JavaFailed(JNIEnv* env, std::string_view what);

// Local references made inside it are released when it ends, on any thread.
class JavaLocalFrame {
public:
    explicit JavaLocalFrame(JNIEnv* env, int capacity = 16);
    ~JavaLocalFrame();
    JavaLocalFrame(const JavaLocalFrame&) = delete;
    JavaLocalFrame& operator=(const JavaLocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool pushed_;
};

// Text of a Java string as UTF-8 (empty for null); a new Java string from UTF-8 text.
std::string JavaString(JNIEnv* env, jstring text);
jstring NewJavaString(JNIEnv* env, std::string_view text);

}  // namespace engine
