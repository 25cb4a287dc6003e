#include "game/ads/AdSdk.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/JavaVm.h"
#include "game/ads/IAdSdkAdListener.h"
#include "game/trace/Trace.h"

namespace game {
namespace {

// Java may call the listener until the process is gone, so it is never destroyed.
IAdSdkAdListener& Listener() {
    static auto* listener = new IAdSdkAdListener();
    return *listener;
}

void RegisterListener(JNIEnv* env, const engine::JavaClass& manager) {
    const engine::JavaClass listenerInterface = engine::JavaClass::Find("com.AdInterface.IAdSdkAdListener");
    if (!listenerInterface) return;
    jobject listener = engine::MakeJavaProxy(env, listenerInterface.get(), Listener());
    if (!listener) return;
    manager.CallStaticVoid(env, "SetAdListener", "(Lcom/AdInterface/IAdSdkAdListener;)V", {engine::JavaArg(listener)});
}

}  // namespace

const engine::JavaClass& AdSdk::AdJavaClass() {
    if (!_AdJavaClass) {
        _AdJavaClass = engine::JavaClass::Find("com.AdInterface.AdMgr");
        if (*_AdJavaClass) RegisterListener(engine::JavaVm::Env(), *_AdJavaClass);
    }
    return *_AdJavaClass;
}

const engine::JavaClass& AdSdk::AdJavaType() {
    if (!_AdJavaType) _AdJavaType = engine::JavaClass::Find("com.AdInterface.AdType");
    return *_AdJavaType;
}

void AdSdk::PlayAd(AdSdkAdType type, AdCallback callback) {
    const std::string name(engine::EnumName(type));
    Trace::Emit("ad_request", [&] { return Trace::Fields{{"type", name}}; });
    const engine::JavaClass& manager = AdJavaClass();
    if (!manager) {
        engine::Log::Info("播放广告 " + name);
        return;
    }
    // Kept before the call, so that an answer sent before PlayAd returns finds it; dropped again when
    // the call fails, so that a request the manager refused grants nothing.
    const bool keeps = static_cast<bool>(callback);
    if (keeps) _CallBackDic[name] = std::move(callback);
    JNIEnv* env = engine::JavaVm::Env();
    bool played = false;
    {
        const engine::JavaLocalFrame frame(env);
        const engine::JavaClass& types = AdJavaType();
        jobject adType = types ? types.GetStaticObjectField(env, name.c_str(), "Lcom/AdInterface/AdType;") : nullptr;
        jstring empty = adType ? engine::NewJavaString(env, "") : nullptr;
        played = empty && manager.CallStaticVoid(env, "PlayAd", "(Lcom/AdInterface/AdType;Ljava/lang/String;)V",
                                                 {engine::JavaArg(adType), engine::JavaArg(empty)});
    }
    if (!played && keeps) _CallBackDic.erase(name);
}

int32_t AdSdk::GetSdkField(std::string_view type) {
    const engine::JavaClass& manager = AdJavaClass();
    if (!manager) {
        engine::Log::Info("获取Sdk字段 " + std::string(type));
        return 0;
    }
    JNIEnv* env = engine::JavaVm::Env();
    const engine::JavaLocalFrame frame(env);
    jstring name = engine::NewJavaString(env, type);
    return name ? manager.CallStaticInt(env, "GetFiled", "(Ljava/lang/String;)I", {engine::JavaArg(name)}).value_or(0) : 0;
}

void AdSdk::JavaCallBack(std::string_view adType, int32_t state) {
    Trace::Emit("ad_answer", [&] { return Trace::Fields{{"type", adType}, {"state", state}}; });
    const auto pending = _CallBackDic.find(adType);
    if (pending == _CallBackDic.end()) return;
    // Taken out before it runs, so that a callback that raises cannot be granted a second time.
    AdCallback callback = std::move(pending->second);
    _CallBackDic.erase(pending);
    engine::Log::Info("发放奖励");
    callback(state);
}

}  // namespace game
