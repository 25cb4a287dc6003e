/*
 * Lets Java objects call C++ targets. The target's address goes into the handler's create as a
 * jlong and comes back in InvokeNative, which casts it and calls Invoke on it. MakeJavaProxy first
 * asks HandlerClass for the handler, so the native method is bound before a proxy exists. Targets
 * can read their arguments with JavaIntArgument and JavaStringArgument, whose C++ exceptions
 * InvokeNative turns into Java ones.
 */
#include "engine/platform/JavaProxy.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaProxyClass.h"
#include "engine/platform/JavaVm.h"

namespace engine {
namespace {

constexpr const char* kHandlerName = "com.matchfall.bridge.NativeInvocationHandler";

void JNICALL InvokeNative(JNIEnv* env, jclass, jlong target, jstring method, jobjectArray args) {
    // No C++ exception may cross into the Java frames.
    try {
        reinterpret_cast<JavaProxyTarget*>(target)->Invoke(env, JavaString(env, method), args);
    } catch (const std::exception& error) {
        // An exception that is already pending is kept: it came first, and JNI does not allow
        // FindClass or ThrowNew on top of it.
        if (!env->ExceptionCheck()) env->ThrowNew(env->FindClass("java/lang/IllegalArgumentException"), error.what());
    } catch (...) {
        if (!env->ExceptionCheck()) env->ThrowNew(env->FindClass("java/lang/IllegalArgumentException"), "native handler failed");
    }
}

// The VM's handler class: the app's own where it ships one (Android), else defined here from the
// compiled bytes; its native method is bound once.
jclass HandlerClass(JNIEnv* env) {
    static std::once_flag once;
    static jclass handler = nullptr;
    // An early return still counts as done for call_once, so a failure leaves handler null for the
    // rest of the run and later calls do not try again. Threads arriving meanwhile wait for the
    // outcome.
    std::call_once(once, [env] {
        // Quiet, because a missing class is expected where the compiled bytes are used.
        JavaClass shipped = JavaClass::Find(kHandlerName, true);
        jclass found = shipped.get();
        if (!found) {
            jclass defined = env->DefineClass("com/matchfall/bridge/NativeInvocationHandler", JavaVm::ClassLoader(),
                                              reinterpret_cast<const jbyte*>(kNativeInvocationHandlerClass),
                                              static_cast<jsize>(kNativeInvocationHandlerClassSize));
            if (JavaFailed(env, std::string("defining ") + kHandlerName) || !defined) return;
            // The static outlives this call, while a local reference would not.
            found = static_cast<jclass>(env->NewGlobalRef(defined));
            env->DeleteLocalRef(defined);
        }
        // The signature must match InvokeNative's parameters after env and the class: J for the
        // target, then the method name and the argument array.
        const JNINativeMethod natives[] = {{const_cast<char*>("invokeNative"),
                                            const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
                                            reinterpret_cast<void*>(&InvokeNative)}};
        env->RegisterNatives(found, natives, 1);
        if (JavaFailed(env, std::string("binding ") + kHandlerName)) return;
        // Set last, so a class whose native method is not bound is never handed out.
        handler = found;
    });
    return handler;
}

// Counts from 0, so with two arguments n = 2 throws; a null array counts as having none. The
// result is a local reference that the caller deletes.
jobject Argument(JNIEnv* env, jobjectArray args, int n) {
    if (!args || n >= env->GetArrayLength(args)) throw std::invalid_argument("argument " + std::to_string(n) + " is missing");
    return env->GetObjectArrayElement(args, n);
}

}  // namespace

jobject MakeJavaProxy(JNIEnv* env, jclass implemented, JavaProxyTarget& target) {
    jclass handler = HandlerClass(env);
    if (!handler) {
        Log::Error(std::string("JavaProxy: the Java VM has no usable ") + kHandlerName);
        return nullptr;
    }
    const JavaLocalFrame frame(env);
    jmethodID create = env->GetStaticMethodID(handler, "create", "(JLjava/lang/Class;)Ljava/lang/Object;");
    if (JavaFailed(env, std::string("finding ") + kHandlerName + ".create")) return nullptr;
    jobject proxy = env->CallStaticObjectMethod(handler, create, reinterpret_cast<jlong>(&target), implemented);
    if (JavaFailed(env, "making a Java proxy") || !proxy) return nullptr;
    // The frame frees its local references on return, so the proxy needs a global one to survive
    // it.
    return env->NewGlobalRef(proxy);
}

int32_t JavaIntArgument(JNIEnv* env, jobjectArray args, int n) {
    jobject value = Argument(env, args, n);
    jclass integer = env->FindClass("java/lang/Integer");
    // JNI's IsInstanceOf answers true for null, so null has to be ruled out first. A boxed Long is
    // refused too, not converted.
    const bool isInteger = value && env->IsInstanceOf(value, integer);
    const jint result = isInteger ? env->CallIntMethod(value, env->GetMethodID(integer, "intValue", "()I")) : 0;
    const bool raised = env->ExceptionCheck();  // left pending for the Java caller
    // Released before the throw, so refused arguments do not pile up local references either; JNI
    // permits this with an exception pending.
    env->DeleteLocalRef(integer);
    env->DeleteLocalRef(value);
    if (!isInteger || raised) throw std::invalid_argument("argument " + std::to_string(n) + " is not an int");
    return result;
}

std::string JavaStringArgument(JNIEnv* env, jobjectArray args, int n) {
    jobject value = Argument(env, args, n);
    jclass string = env->FindClass("java/lang/String");
    const bool isString = value && env->IsInstanceOf(value, string);
    // The text is copied into C++ here, so it stays valid after value is deleted.
    std::string result = isString ? JavaString(env, static_cast<jstring>(value)) : std::string();
    env->DeleteLocalRef(string);
    env->DeleteLocalRef(value);
    if (!isString) throw std::invalid_argument("argument " + std::to_string(n) + " is not a string");
    return result;
}

}  // namespace engine
