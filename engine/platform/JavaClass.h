// A Java class found by name and held for the run, with its static methods and fields used by name.
// Every call checks for a Java exception afterwards: it is logged (text and Java stack), cleared, and
// the call answers failure; nothing is left pending for the next call.
#pragma once

#include <jni.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

jvalue JavaArg(jobject value);
jvalue JavaArg(jint value);

class JavaClass {
public:
    JavaClass() = default;
    // Through the VM's class loader; empty without a VM or when it has no such class (logged unless quiet).
    static JavaClass Find(std::string_view dottedName, bool quiet = false);

    explicit operator bool() const { return class_ != nullptr; }
    jclass get() const { return class_; }

    // false when the method is missing or raised.
    bool CallStaticVoid(JNIEnv* env, const char* method, const char* signature, std::initializer_list<jvalue> args) const;
    std::optional<int32_t> CallStaticInt(JNIEnv* env, const char* method, const char* signature, std::initializer_list<jvalue> args) const;
    // The field's object as a local reference of the caller's frame; null when missing, null or raising.
    jobject GetStaticObjectField(JNIEnv* env, const char* field, const char* signature) const;

private:
    JavaClass(jclass global, std::string name) : class_(global), name_(std::move(name)) {}
    // The method's id, or null with the failure logged.
    jmethodID StaticMethod(JNIEnv* env, const char* method, const char* signature) const;
    std::string Member(const char* member) const { return name_ + "." + member; }

    jclass class_ = nullptr;  // global reference, kept for the run
    std::string name_;
};

}  // namespace engine
