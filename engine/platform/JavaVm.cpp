#include "engine/platform/JavaVm.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Set once, then read from any thread. Neither is ever released: the VM lives for the process, and
// Java threads may still call in while the process exits.
std::atomic<JavaVM*> theVm = nullptr;
jobject classLoader = nullptr;  // global reference
jmethodID forName = nullptr;    // Class.forName(String, boolean, ClassLoader)
std::mutex startLock;

// Detaches the thread at its end if it was attached here; threads that came with an environment
// (the one that started the VM, Java's own) are left alone.
struct ThreadAttachment {
    bool attached = false;
    ~ThreadAttachment() {
        if (JavaVM* vm = theVm.load(); attached && vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// Remembers the loader and the lookup through it. Class.forName sees the app's classes on every
// thread, where JNI's FindClass on an attached native thread sees only the system's.
std::string UseClassLoader(JNIEnv* env, jobject loader) {
    const JavaLocalFrame frame(env);
    jclass classClass = env->FindClass("java/lang/Class");
    if (JavaFailed(env, "finding java.lang.Class")) return "the Java VM has no java.lang.Class";
    forName = env->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    if (JavaFailed(env, "finding Class.forName")) return "the Java VM has no Class.forName";
    classLoader = env->NewGlobalRef(loader);
    return {};
}

// Makes vm the process's VM, with loader for its classes. The caller holds startLock.
std::string UseVm(JavaVM* vm, jobject loader) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return "the thread that hands over the Java VM must be attached to it";
    if (std::string failed = UseClassLoader(env, loader); !failed.empty()) return failed;
    theVm = vm;
    return {};
}

jobject SystemClassLoader(JNIEnv* env) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (JavaFailed(env, "finding java.lang.ClassLoader")) return nullptr;
    jmethodID get = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    if (JavaFailed(env, "finding ClassLoader.getSystemClassLoader")) return nullptr;
    jobject loader = env->CallStaticObjectMethod(loaderClass, get);
    if (JavaFailed(env, "ClassLoader.getSystemClassLoader")) return nullptr;
    return loader;
}

// Clears an exception raised while describing another one; true when there was one.
bool ClearNested(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The text that Throwable.printStackTrace writes: the exception, its Java frames and its causes.
std::string StackText(JNIEnv* env, jthrowable error) {
    const JavaLocalFrame frame(env);
    jclass writerClass = env->FindClass("java/io/StringWriter");
    jclass printerClass = env->FindClass("java/io/PrintWriter");
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    if (ClearNested(env)) return {};
    jobject writer = env->NewObject(writerClass, env->GetMethodID(writerClass, "<init>", "()V"));
    if (ClearNested(env)) return {};
    jobject printer = env->NewObject(printerClass, env->GetMethodID(printerClass, "<init>", "(Ljava/io/Writer;)V"), writer);
    if (ClearNested(env)) return {};
    env->CallVoidMethod(error, env->GetMethodID(throwableClass, "printStackTrace", "(Ljava/io/PrintWriter;)V"), printer);
    if (ClearNested(env)) return {};
    auto text = static_cast<jstring>(env->CallObjectMethod(writer, env->GetMethodID(writerClass, "toString", "()Ljava/lang/String;")));
    if (ClearNested(env)) return {};
    return JavaString(env, text);
}

// The exception's own toString: its class and message.
std::string Summary(JNIEnv* env, jthrowable error) {
    const JavaLocalFrame frame(env);
    jclass objectClass = env->FindClass("java/lang/Object");
    if (ClearNested(env)) return "a Java exception";
    auto text = static_cast<jstring>(env->CallObjectMethod(error, env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;")));
    if (ClearNested(env)) return "a Java exception";
    return JavaString(env, text);
}

}  // namespace

std::string JavaVm::StartEmbedded(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    const std::lock_guard guard(startLock);
    if (theVm.load()) return "a Java VM is running already";
    void* library = dlopen(MATCHFALL_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!library) return std::string("cannot load the Java VM (") + dlerror() + ")";
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) return "the Java VM library has no JNI_CreateJavaVM";

    std::string pathOption = "-Djava.class.path=" + classPath;
    // -Xrs: the game keeps its own handling of SIGINT and SIGTERM. The ad manager needs little heap.
    std::vector<JavaVMOption> options = {{pathOption.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr},
                                         {const_cast<char*>("-Xmx256m"), nullptr}, {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
    for (const std::string& option : extraOptions) options.push_back({const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (const jint result = create(&vm, reinterpret_cast<void**>(&env), &args); result != JNI_OK)
        return "the Java VM did not start (JNI error " + std::to_string(result) + ")";
    jobject loader = SystemClassLoader(env);
    if (!loader) return "the Java VM has no system class loader";
    // From here on the embedded VM is used as a host's would be.
    std::string failed = UseVm(vm, loader);
    env->DeleteLocalRef(loader);
    return failed;
}

std::string JavaVm::Adopt(JavaVM* vm, jobject loader) {
    const std::lock_guard guard(startLock);
    if (theVm.load()) return "a Java VM is in use already";
    return UseVm(vm, loader);
}

bool JavaVm::Running() { return theVm.load() != nullptr; }

JNIEnv* JavaVm::Env() {
    JavaVM* vm = theVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("matchfall-native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        Log::Error("JavaVm: this thread could not be attached to the Java VM");
        return nullptr;
    }
    attachment.attached = true;
    return env;
}

jclass JavaVm::FindClass(std::string_view dottedName, bool quiet) {
    JNIEnv* env = Env();
    if (!env) return nullptr;
    const JavaLocalFrame frame(env);
    jstring name = NewJavaString(env, dottedName);
    jobject found = name ? env->CallStaticObjectMethod(env->FindClass("java/lang/Class"), forName, name, JNI_TRUE, classLoader) : nullptr;
    const bool failed = quiet ? ClearNested(env) : JavaFailed(env, "finding class " + std::string(dottedName));
    if (failed) return nullptr;
    return found ? static_cast<jclass>(env->NewGlobalRef(found)) : nullptr;
}

jobject JavaVm::ClassLoader() { return Running() ? classLoader : nullptr; }

bool JavaFailed(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string stack = StackText(env, error);
    Log::Exception("Java exception in " + std::string(what) + ": " + Summary(env, error), stack);
    env->DeleteLocalRef(error);
    return true;
}

JavaLocalFrame::JavaLocalFrame(JNIEnv* env, int capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {
    // A frame that could not be pushed leaves an OutOfMemoryError pending; the calls after it fail on it.
}

JavaLocalFrame::~JavaLocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
}

std::string JavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone surrogate
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

jstring NewJavaString(JNIEnv* env, std::string_view text) {
    std::u16string units;
    for (const char32_t c : DecodeUtf8(text)) {
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace engine
