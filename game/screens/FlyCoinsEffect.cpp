/*
 * Runs coin flights on copies of a hidden template. ShowFlyEffect starts the Fly coroutine, which
 * clones the template and launches the coins in turn, each with a grow tween whose completion
 * starts a move tween. Arrivals are handled in the tween callbacks, not in the coroutine, which
 * ends while the last coins are still under way. The callbacks therefore hold their own handles
 * and check them before use.
 */
#include "game/screens/FlyCoinsEffect.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {
// A fixed return value, not computed from the times below or from the number of coins. The first
// coin takes 0.8 + 0.8 = 1.6 s to land; the fifth starts 4 * 0.2 = 0.8 s later.
constexpr float kFlightResult = 1.5f;
constexpr float kGrowSeconds = 0.8f;
constexpr float kFlySeconds = 0.8f;
constexpr float kCoinInterval = 0.2f;

// Climbs to the root first and appends names on the way back, giving for example
// "Canvas/Effects/Coins", so a content error points to the exact object.
std::string PathOf(const engine::GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    return parent ? PathOf(parent->gameObject()) + "/" + object.name() : object.name();
}
}  // namespace

void FlyCoinsEffect::Awake() {
    instance = this;
    // Without a child animTf stays empty, which CheckContent reports.
    if (transform().childCount() == 0) return;
    animTf = *transform().GetChild(0);
    // The coins are switched off as well as the template, so a copy starts with all of them hidden
    // and Fly can reveal them one at a time.
    for (int i = 0; i < animTf->childCount(); ++i) animTf->GetChild(i)->gameObject().SetActive(false);
    animTf->gameObject().SetActive(false);
}

float FlyCoinsEffect::ShowFlyEffect(engine::Vec3 startPos, engine::Vec3 endPos,
                                    std::function<void()> onFirstArrivedEvent, std::function<void()> overAnim,
                                    float /*time*/) {
    StartCoroutine(Fly(startPos, endPos, std::move(onFirstArrivedEvent), std::move(overAnim)));
    return kFlightResult;
}

engine::Sequence FlyCoinsEffect::Fly(engine::Vec3 startPos, engine::Vec3 endPos,
                                     std::function<void()> onFirstArrivedEvent, std::function<void()> overAnim) {
    engine::World& scene = world();
    engine::GameObject& copy = scene.Instantiate(animTf->gameObject(), &transform());
    copy.transform().SetPosition(startPos);
    copy.SetActive(true);
    // A handle instead of the plain reference, because the copy may be destroyed, for instance
    // with its scene, before the last coin lands.
    const engine::Ref<engine::GameObject> flight(copy);
    // Shared by every coin's callbacks, which outlive this sequence.
    const auto first = std::make_shared<std::function<void()>>(std::move(onFirstArrivedEvent));
    const auto last = std::make_shared<std::function<void()>>(std::move(overAnim));

    std::vector<engine::Ref<engine::Transform>> coins;
    for (int i = 0; i < copy.transform().childCount(); ++i) coins.emplace_back(*copy.transform().GetChild(i));
    // With no coins this wraps around, but the loop below then does not run and the value goes
    // unused.
    const size_t lastIndex = coins.size() - 1;
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::Transform& coin = *coins[i];
        coin.gameObject().SetActive(true);
        const engine::Ref<engine::Transform> handle = coins[i];
        // From makes the zero scale the start rather than the target, so the coin grows to the
        // size it has in the template.
        scene.tweens().Scale(coin, {0, 0, 0}, kGrowSeconds).From().OnComplete([&scene, handle, endPos, i, lastIndex,
                                                                               flight, first, last] {
            if (!handle) return;
            scene.tweens().Move(*handle, endPos, kFlySeconds).OnComplete([&scene, handle, i, lastIndex, flight, first,
                                                                          last] {
                if (handle) handle->gameObject().SetActive(false);
                // Starts are staggered and durations equal, so the highest index lands last. Only
                // then may the copy go, since the other coins are its children.
                if (i == lastIndex) {
                    if (flight) scene.Destroy(*flight);
                    if (*last) (*last)();
                }
                if (i == 0 && *first) (*first)();
            });
        });
        // Spaces out the launches; tweens already started keep running meanwhile.
        co_await engine::WaitForSeconds(kCoinInterval);
    }
}

engine::ContentErrors FlyCoinsEffect::CheckContent(const engine::World& world, std::string_view sceneFile) {
    engine::ContentErrors errors;
    for (const engine::Ref<FlyCoinsEffect>& effect : world.FindObjectsOfType<FlyCoinsEffect>(true)) {
        // This class sets animTf in Awake, so the check has to come after the effects have woken.
        const engine::Transform* coinTemplate = effect->animTf.Get();
        if (coinTemplate && coinTemplate->childCount() > 0) continue;
        errors.push_back({std::string(sceneFile), PathOf(effect->gameObject()), "FlyCoinsEffect",
                          coinTemplate ? "the coin template '" + coinTemplate->gameObject().name() +
                                             "' holds no coin: a flight of it would never arrive"
                                       : "the coin flight needs a coin template as its first child"});
    }
    return errors;
}

}  // namespace game
