// The faction search screen, "frontEnd_allianceNoAlliance" from the bottom menu for a player
// without a faction and "frontEnd_allianceSearch" from a faction's details: a random window of the
// open factions, a search by name and, for a player without a faction, the way to found one
// ("Create"). Each faction is a tile named by the faction.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace Engine {
class Image;
} // namespace Engine
class AllianceData;

// One faction of a list and who listens for a tap on it.
class FactionTileData {
public:
    explicit FactionTileData(std::shared_ptr<AllianceData> data) : allianceData(std::move(data)) {}

    std::shared_ptr<AllianceData> allianceData;
    std::vector<std::function<void(FactionTileData&)>> onClick;

    bool HasOnClick() const { return !onClick.empty(); }
    void OnClick() {
        // A listener may detach the others; the tap reaches those attached when it came.
        const auto listeners = onClick;
        for (const auto& listener : listeners) {
            listener(*this);
        }
    }
};

// One faction in a list: its name, level, power, members, logo and, where asked, its status.
class FactionTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> NameText, levelText, powerText, memberCountText, statusText, logoText;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::GameObject> statusObject;
    // The press feedback, off for a tile that opens nothing; a tile may have none.
    Engine::Ref<UIButtonScale> buttonScale;
    // Where the power tip points, and how it shows.
    Engine::Ref<Engine::GameObject> toolTipAnchor;
    UIToolTipController::ConfigPtr toolTipConfig;
    std::shared_ptr<AllianceData> Data;
    std::shared_ptr<FactionTileData> tileData;
    // The power last shown, for its tooltip.
    long long shownPower = 0;

    void Populate(std::shared_ptr<FactionTileData> data, bool showStatus);
    // A tile that opens nothing.
    void Populate(std::shared_ptr<AllianceData> data, bool showStatus = true);
    void UpdateFactionPower(long long power);
    void UpdateMemberCount();
    void UpdateFactionLevel();
    void OnClick();
    void OnClickPower();
};

class FactionSearchController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceNoAlliance";
    // The same screen under the name a faction's details push it by.
    static constexpr const char* SEARCH_NAME = "frontEnd_allianceSearch";
    static constexpr const char* kSplashTexture = "UI/Misc/FactionSplash";
    static constexpr float kSplashFadeSeconds = 0.25f;
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceNoAlliance";
    static constexpr std::size_t kDefaultFactionsShown = 20;

    // The size of the random window of the open list.
    std::size_t defaultFactionsShown = kDefaultFactionsShown;
    Engine::Ref<Engine::GameObject> listRoot, tilePrefab, createButton, currentSearchGroup, searchInfoGroup;
    Engine::Ref<Engine::InputField> searchField;
    Engine::Ref<Engine::TextLabel> emptyText, searchResultText, titleArtText, titleArtSubText;
    Engine::Ref<Engine::Image> splashImage;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void OnDestroy() override;

    void OnClickSearch();
    void OnClickClearSearch();
    void OnClickCreate();
    void RequestOpenList();
    // A new random window of the open list the manager holds, with no request.
    void ShowRandomWindow();

    // How many starts a random window of size over count factions may take: a longer list starts
    // anywhere from 0 to count - size - 1, so its last window is drawn only when the list is
    // exactly one window long; a list no longer than the window starts at 0.
    static std::size_t WindowStarts(std::size_t count, std::size_t size);
    // The factions shown: count of them from offset (a negative count, or one beyond the list, the
    // whole list; a negative offset 0), in the server's order, less the faction ownId names.
    static std::vector<std::shared_ptr<AllianceData>> ListWindow(const std::vector<std::shared_ptr<AllianceData>>& all,
                                                                int count, int offset, const std::string& ownId);
    // The random window starting at start (one of WindowStarts), less the faction ownId names.
    static std::vector<std::shared_ptr<AllianceData>>
    RandomWindow(const std::vector<std::shared_ptr<AllianceData>>& all, std::size_t size, std::size_t start,
                 const std::string& ownId);

    const std::vector<std::shared_ptr<FactionTileData>>& ShownTiles() const { return shown_; }

private:
    void ShowTiles(const std::vector<std::shared_ptr<AllianceData>>& factions);
    void ClearShown();
    void SetSearching(bool searching);
    // The section title: searching for a member, joining for anyone else.
    void SetTitleBar();
    std::vector<std::shared_ptr<FactionTileData>> shown_;
    std::shared_ptr<FactionTileData> clicked_;
    std::function<void()> stopListening_;
};
