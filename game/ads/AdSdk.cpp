#include "game/ads/AdSdk.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/trace/Trace.h"

namespace game {

void AdSdk::PlayAd(AdSdkAdType type, AdCallback /*callback*/) {
    const std::string_view name = engine::EnumName(type);
    Trace::Emit("ad_request", [&] { return Trace::Fields{{"type", name}}; });
    engine::Log::Info("播放广告 " + std::string(name));
}

int32_t AdSdk::GetSdkField(std::string_view type) {
    engine::Log::Info("获取Sdk字段 " + std::string(type));
    return 0;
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
