// The bridge to the native advertisement manager ("com.AdInterface.AdMgr"): requests go to the
// manager's static methods where the platform's Java VM holds that class, and are only logged
// elsewhere. Answers come back through the registered listener on the manager's threads, are handed to
// the main thread, and there run the pending callback of their ad type (at most one per type: a newer
// request replaces it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/JavaClass.h"
#include "game/ads/AdSdkAdType.h"

namespace game {

class AdSdk {
public:
    using AdCallback = std::function<void(int32_t state)>;

    // The manager class, looked up once on first access, when the listener is also registered with it;
    // empty without a Java VM or when the VM has no manager.
    static const engine::JavaClass& AdJavaClass();
    // The ad type constants class "com.AdInterface.AdType", looked up once on first access.
    static const engine::JavaClass& AdJavaType();

    // Requests an advertisement; callback (optional) receives the manager's answer state.
    static void PlayAd(AdSdkAdType type, AdCallback callback = {});
    // A value supplied by the manager ("getInsertFrequency"); 0 without a manager or when the call fails.
    static int32_t GetSdkField(std::string_view type);
    // Main thread: an answer of the manager for adType. Runs and forgets the pending callback of that type.
    static void JavaCallBack(std::string_view adType, int32_t state);

private:
    static inline std::optional<engine::JavaClass> _AdJavaClass;
    static inline std::optional<engine::JavaClass> _AdJavaType;
    // Pending answers by ad type name.
    static inline std::map<std::string, AdCallback, std::less<>> _CallBackDic;
};

}  // namespace game
