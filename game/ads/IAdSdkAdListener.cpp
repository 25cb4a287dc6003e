/*
 * Unpacks a manager's answer from the Java proxy call and posts it to the main thread queue for
 * AdSdk.
 */
#include "game/ads/IAdSdkAdListener.h"

#include <stdexcept>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "game/ads/AdSdk.h"

namespace game {

void IAdSdkAdListener::JavaCallBack(std::string adType, int32_t state) {
    // The lambda owns the string because it runs later, and AdSdk's pending map has no lock.
    engine::MainThreadQueue::Post([adType = std::move(adType), state] { AdSdk::JavaCallBack(adType, state); });
}

void IAdSdkAdListener::Invoke(JNIEnv* env, std::string_view method, jobjectArray args) {
    if (method != "JavaCallBack") throw std::invalid_argument("the ad listener has no method " + std::string(method));
    JavaCallBack(engine::JavaStringArgument(env, args, 0), engine::JavaIntArgument(env, args, 1));
}

}  // namespace game
