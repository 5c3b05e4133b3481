// What the features ask of the home screen, which stands above them because it lists and links
// to every feature: the live-event fetches it builds, the notice pass, the carousel and the side
// links it keeps (and puts on the campaign map), and the quest jump it runs. The home screen is
// one of these; before it stands (or before the composition root has filled the hook) there is
// none.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "server/ServerCallbacks.h"

namespace OrvCore {
class RJServerOp;
}
class QuestData;
class MultiViewScrollerController;
namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class HomeHooks {
public:
    class Home {
    public:
        virtual ~Home() = default;

        // Set at the end of the first notice pass, for the rest of the run.
        static inline bool IsMainInitDone = false;
        // A quest jump or a screen-stack recovery runs: the rank-up notice and the notice pass wait.
        bool QuestMapDirectJumpInProcess = false;
        // The return after a match has been handled.
        bool mMenuJumpProcessed = false;

        // Takes the first entry of that event off the carousel; nothing when none matches.
        virtual void RemoveEventAdvertisement(const std::string& eventID) = 0;
        // Reloads the side-bar links and builds the carousel again on the next focused frame.
        virtual void UpdateOffers(bool refreshCashContractInfo) = 0;
        // Restarts the notice pass.
        virtual void StartNoticeSequence() = 0;
        virtual void OpenMapWithCoRoutine(const QuestData* quickNavQuest) = 0;
        // The live-event fetches, built and not executed.
        virtual std::shared_ptr<OrvCore::RJServerOp> GetRBEEvents(OrvCore::MessageCallback callback) = 0;
        virtual std::shared_ptr<OrvCore::RJServerOp>
        GetRBEEventProgress(OrvCore::MessageCallback callback) = 0;
        virtual void UpdateRBE() = 0;
        // The cash contract's check, built and not executed.
        virtual std::shared_ptr<OrvCore::RJServerOp> CashContractCheck(std::function<void()> callback) = 0;
        // Switches the lights of the racer previews under the home, which would light a screen
        // shown over it with a preview of its own.
        virtual void SetSSPreviewLightObject(bool on) = 0;
    };

    // The where-to-get list of an item that the find-item screens place: the places that can give
    // the player the item now, one link tile each. The home's list is one.
    class RedirectList : public Engine::Behaviour {
    public:
        // The list view whose cells are the link tiles; a layout without one gives a container,
        // where the tiles are made one under the other.
        Engine::Ref<MultiViewScrollerController> mMultiScroller;
        Engine::Ref<Engine::Transform> container;
        std::string itemID;

        // Starts the search; the number of links found by the time it returns.
        virtual int Populate(const std::string& item, bool keepPosition) = 0;
        virtual bool IsPopulating() const = 0;
        virtual int LINK_COUNT() const = 0;
        // Each link's kind and target ("-" for none), in order.
        virtual std::vector<std::string> LinkNames() const = 0;
    };

    // The home screen, or none.
    static Home* Current();
    // Adds the where-to-get list to the object; none without the home's list.
    static RedirectList* AddRedirectList(Engine::GameObject* where);
    // Puts the campaign map's column of side links (three places rotating) on the object; nothing
    // without the home's side links.
    static void AddMapSidebar(Engine::GameObject* where);

    // Lets the composition root register the home, once per run; later calls do nothing.
    static void EnsureInstalled();
    static inline std::function<Home*()> current;
    static inline std::function<void(Engine::GameObject*)> addMapSidebar;
    static inline std::function<RedirectList*(Engine::GameObject*)> addRedirectList;

private:
    // The game's registration (src/game/), which names the home screen.
    static void Install();
};
