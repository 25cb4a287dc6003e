// Java objects that implement a Java interface with C++ code: each is a java.lang.reflect.Proxy whose
// handler (our class com.matchfall.bridge.NativeInvocationHandler) passes the interface's own methods
// to a JavaProxyTarget, on the Java thread that called. Object's methods keep their identity meaning;
// a method of any other type is refused in Java. Only methods without a result are forwarded.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class JavaProxyTarget {
public:
    virtual ~JavaProxyTarget() = default;
    // Any thread. A std::exception thrown here becomes an IllegalArgumentException for the Java caller.
    virtual void Invoke(JNIEnv* env, std::string_view method, jobjectArray args) = 0;
};

// A global reference, kept for the run, to a new object implementing the interface `implemented` for
// target, which must live as long; null (logged) when it cannot be made.
jobject MakeJavaProxy(JNIEnv* env, jclass implemented, JavaProxyTarget& target);

// The n-th argument as an int (from a boxed Integer) or a string; std::invalid_argument when it is not one.
int32_t JavaIntArgument(JNIEnv* env, jobjectArray args, int n);
std::string JavaStringArgument(JNIEnv* env, jobjectArray args, int n);

}  // namespace engine
