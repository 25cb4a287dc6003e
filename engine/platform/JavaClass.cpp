/*
 * Reaches static Java methods and fields by name through a class reference that Find obtains from
 * JavaVm. Each access has two steps, looking up an id and then using it, and JavaFailed runs after
 * both because JNI forbids most calls while an exception is pending. Ids are looked up anew each
 * time, so a wrong name or signature shows up at the call, not in Find.
 */
#include "engine/platform/JavaClass.h"


#include "engine/core/Log.h"
#include "engine/platform/JavaVm.h"

namespace engine {

// A jvalue is a union without a type tag, so the overload chosen must match the signature: jint
// for I, jobject for a class or array type.
jvalue JavaArg(jobject value) {
    jvalue v;
    v.l = value;
    return v;
}

jvalue JavaArg(jint value) {
    jvalue v;
    v.i = value;
    return v;
}

JavaClass JavaClass::Find(std::string_view dottedName, bool quiet) {
    jclass found = JavaVm::FindClass(dottedName, quiet);
    return found ? JavaClass(found, std::string(dottedName)) : JavaClass();
}

jmethodID JavaClass::StaticMethod(JNIEnv* env, const char* method, const char* signature) const {
    jmethodID id = env->GetStaticMethodID(class_, method, signature);
    if (JavaFailed(env, "finding " + Member(method))) return nullptr;
    return id;
}

bool JavaClass::CallStaticVoid(JNIEnv* env, const char* method, const char* signature, std::initializer_list<jvalue> args) const {
    jmethodID id = StaticMethod(env, method, signature);
    if (!id) return false;
    // JNI gets no argument count here, so args must hold exactly as many values as the signature
    // names.
    env->CallStaticVoidMethodA(class_, id, std::data(args));
    return !JavaFailed(env, Member(method));
}

std::optional<int32_t> JavaClass::CallStaticInt(JNIEnv* env, const char* method, const char* signature,
                                                std::initializer_list<jvalue> args) const {
    jmethodID id = StaticMethod(env, method, signature);
    if (!id) return std::nullopt;
    const jint result = env->CallStaticIntMethodA(class_, id, std::data(args));
    if (JavaFailed(env, Member(method))) return std::nullopt;
    return result;
}

jobject JavaClass::GetStaticObjectField(JNIEnv* env, const char* field, const char* signature) const {
    jfieldID id = env->GetStaticFieldID(class_, field, signature);
    if (JavaFailed(env, "finding " + Member(field))) return nullptr;
    jobject value = env->GetStaticObjectField(class_, id);
    if (JavaFailed(env, "reading " + Member(field))) return nullptr;
    // A null field raises no exception, so it is logged separately.
    if (!value) Log::Error("JavaClass: " + Member(field) + " holds null");
    return value;
}

}  // namespace engine
