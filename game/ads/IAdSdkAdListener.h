// The game's side of the manager's callback interface "com.AdInterface.IAdSdkAdListener": the manager
// calls JavaCallBack(String adType, int state) on any of its threads, and the answer is handed to the
// main thread, where AdSdk::JavaCallBack handles it at the frame's drain point, in arrival order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/JavaProxy.h"

namespace game {

class IAdSdkAdListener : public engine::JavaProxyTarget {
public:
    // Any thread.
    void JavaCallBack(std::string adType, int32_t state);

    // The interface's one method, as the Java proxy forwards it.
    void Invoke(JNIEnv* env, std::string_view method, jobjectArray args) override;
};

}  // namespace game
