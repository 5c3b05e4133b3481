/*
 * Runs a turning display of racer previews: it picks the rows to show, loads the model for the
 * current row, swaps it in with tweens and fills the panel beside it. Update first calls Init when
 * the session is ready and preview data has arrived. Init builds the list, then the stand, then
 * starts the model load, which needs the stand's spawn point. The load ends in PlaceModel, which
 * shows a first model directly and parks later ones in next_ss_object until the exit tween hands
 * over. current_index picks the row for model and panel alike, while mTimerFlag and mStartTimer
 * drive the automatic advance.
 */
#include "loot/gacha/SSPreviewController.h"

#include <string>

#include <algorithm>
#include <any>
#include <memory>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/OrvUtils.h"
#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponType.h"
#include "loot/gacha/CharacterTierLabels.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/SessionManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// DeeplinkUri is stored without this prefix. FindSkinInLoot and OnClickJump both put it in front,
// so a row that already carried it would get it twice.
constexpr const char* kScheme = "quillfen://";

// An empty key gives empty text without a lookup, so optional row texts can be passed straight in.
std::string Localized(const std::string& key) {
    return key.empty() ? std::string() : OrvCore::OrvLocalization::Get(key);
}

} // namespace

// --- the render group and the list ------------------------------------------------------------------------

void SSPreviewActorGroupScript::Start() {
    // Only the direct parent's name is compared, and only once, so moving the group under another
    // parent later does not change the flag.
    Engine::Transform* parent = transform()->parent();
    inMainMenu = parent && parent->gameObject()->name == "UI_FrontEnd_MainMenu";
}

void SSPreviewActorGroupScript::SetIgnoreParentFlag(bool ignore) {
    if (canvas) {
        canvas->SetIgnoreParentGroups(ignore);
    }
}

// rows_ and skins_ run in parallel: index i in one belongs to index i in the other. A row without
// a skin must therefore still push a null. The row is held as a bare pointer, so its owner has to
// outlive its place in this list.
void SSPreviewList::AddSSPreview(const SSPreviewData* row, const SkinData* skin) {
    rows_.push_back(row);
    skins_.push_back(skin);
}

// Looks the skin up once, as the row is added; GetSkin later returns that stored result without
// searching the event again.
void SSPreviewList::AddSSPreviewWithSkinInLoot(const SSPreviewData* row) {
    AddSSPreview(row, row ? SSPreviewController::FindSkinInLoot(*row) : nullptr);
}

// Builds a row that exists in no table. custom_ holds the owning pointer while rows_ gets the bare
// one like other rows, so the new row lives exactly until Clear unless someone else shares it.
void SSPreviewList::AddCustom(const std::string& id, const std::string& groupId, int stars, const SkinData* skin) {
    auto row = std::make_shared<SSPreviewData>();
    row->OrvCore::LoadableData::SetID(id);
    row->WrestlerGroupID = groupId;
    row->Stars = stars;
    custom_.push_back(row);
    AddSSPreview(row.get(), skin);
}

// An index outside the list gives null, the same answer as a row that has no skin, so callers need
// only one check.
const SkinData* SSPreviewList::GetSkin(int i) const {
    return i >= 0 && i < int(skins_.size()) ? skins_[std::size_t(i)] : nullptr;
}

// Null here is the normal answer for an empty list, where current_index is 0 and there is no row
// 0.
const SSPreviewData* SSPreviewList::Get(int i) const {
    return i >= 0 && i < int(rows_.size()) ? rows_[std::size_t(i)] : nullptr;
}

// Frees the rows made by AddCustom, so a pointer got from Get must not be used after this call.
// PreviewModelRoutine copies what it needs from its row before it first waits for that reason.
void SSPreviewList::Clear() {
    rows_.clear();
    skins_.clear();
    custom_.clear();
}

// --- choosing the rows ------------------------------------------------------------------------------------

const SkinData* SSPreviewController::FindSkinInLoot(const SSPreviewData& row) {
    // The deep link's local path: what follows its host, up to a query or a fragment, split at
    // each slash.
    std::string uri = kScheme + row.DeeplinkUri;
    // The search starts behind the scheme. With neither mark present find_first_of gives npos and
    // substr keeps the whole text.
    uri = uri.substr(0, uri.find_first_of("?#", std::string(kScheme).size()));
    // The first slash behind the scheme ends the host. A link such as "loot" has none, so it names
    // no event and gives no skin.
    const std::size_t host = uri.find('/', std::string(kScheme).size());
    if (host == std::string::npos) {
        return nullptr;
    }
    std::vector<std::string> parts;
    std::size_t at = host;
    while (at != std::string::npos) {
        // Each turn cuts the text between two slashes; the last part runs to the end of the
        // string. For "loot/spring/extra?x=1" the query is already gone and the parts become
        // "spring" and "extra".
        const std::size_t next = uri.find('/', at + 1);
        parts.push_back(uri.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    // The leading slash makes an empty first part; the event is the first segment.
    parts.insert(parts.begin(), std::string());
    // With the empty part in front, "loot/spring" gives parts[1] = "spring". A link ending in the
    // slash, "loot/", gives an empty parts[1] and stops here.
    if (parts.size() < 2 || parts[1].empty() || !GachaEventDataManager::HasInstance()) {
        return nullptr;
    }
    const GachaEventData* event = GachaEventDataManager::Instance().GetData(parts[1], true);
    if (!event) {
        return nullptr;
    }
    // The first skin among the event's possible rewards whose group matches the row wins, so the
    // order of that reward list decides when several skins fit.
    for (const auto& reward : GachaRewards::PossibleRewards(event)) {
        const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
        if (item && item->ItemType == InventoryItemType::Skin && item->Skin &&
            item->Skin->SSGroupID == row.WrestlerGroupID) {
            return item->Skin;
        }
    }
    return nullptr;
}

// Makes up to three rows from the first-run racers. tut_preview_list owns them and
// UpdatePreviewList hands out bare pointers to them, so rebuilding this list while preview_list
// still shows it would leave those pointers dangling.
void SSPreviewController::BuildTutorialList() {
    tut_preview_list.clear();
    const auto& ftue = MiscParams::FtueCharacters();
    // Each pair is an index into the first-run list and the star count to show: the first two
    // racers with 2 stars, the third with 3. An index past the list or an unknown id is skipped,
    // so fewer rows are possible.
    const std::pair<std::size_t, int> picks[] = {{0, 2}, {1, 2}, {2, 3}};
    for (const auto& [i, stars] : picks) {
        if (i >= ftue.size() || !CharacterDataManager::HasInstance()) {
            continue;
        }
        const CharacterData* character = CharacterDataManager::Instance().GetData(ftue[i], true);
        if (!character) {
            continue;
        }
        auto row = std::make_shared<SSPreviewData>();
        row->OrvCore::LoadableData::SetID("Custom" + character->GroupID());
        row->WrestlerGroupID = character->GroupID();
        row->Stars = stars;
        tut_preview_list.push_back(row);
    }
}

// Fills the list from one source: the tutorial rows, or else the first set now running, or else
// the default set if nothing was added. Init calls it only when no fixed list was given.
void SSPreviewController::UpdatePreviewList() {
    registered_sets.clear();
    if (!mDoNotUpdatePreviewList) {
        preview_list.Clear();
    }
    // Tutorial rows carry no skin, and dated sets are not looked at in this mode, even when the
    // tutorial list is empty.
    if (TutorialMode) {
        for (const auto& row : tut_preview_list) {
            preview_list.AddSSPreview(row.get(), nullptr);
        }
        return;
    }
    if (!SSPreviewDataManager::HasInstance()) {
        return;
    }
    const std::vector<SSPreviewData*>& rows = SSPreviewDataManager::Instance().GetDatabase();
    // Read once, so all rows are judged against the same moment.
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    for (const SSPreviewData* row : rows) {
        // The default set is kept out of the date check; it serves only as the fallback below,
        // whatever dates its rows carry.
        if (row->SetID == kDefaultSet) {
            continue;
        }
        // Both ends are exclusive: a row whose StartTime equals now is not running yet, and one
        // whose EndTime equals now has already stopped.
        const bool running = now > row->StartTime && now < row->EndTime;
        if (!running || std::find(registered_sets.begin(), registered_sets.end(), row->SetID) != registered_sets.end()) {
            continue;
        }
        registered_sets.push_back(row->SetID);
        // The whole set shows, its rows' own dates unchecked.
        for (const SSPreviewData* member : rows) {
            // If a set has row A running and row B already ended, A opens the set and B is shown
            // as well, in table order.
            if (member->SetID == row->SetID) {
                preview_list.AddSSPreviewWithSkinInLoot(member);
            }
        }
        // One set at a time. When two sets overlap, the one whose running row comes first in the
        // table is shown and the other is left out.
        break;
    }
    if (preview_list.Count() == 0) {
        for (const SSPreviewData* row : rows) {
            if (row->SetID == kDefaultSet) {
                preview_list.AddSSPreviewWithSkinInLoot(row);
            }
        }
    }
}

// Finds the first row of a group in table order. Stars of 0 match whatever the rarity: the model
// load passes 0, while UpdatePanelInfo passes the row's own star count and so may get a different
// member of the same group, or null.
const CharacterData* SSPreviewController::GetDataFromWreslterID(const std::string& groupId, int stars) {
    if (!CharacterDataManager::HasInstance()) {
        return nullptr;
    }
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row->GroupID() == groupId && (stars == 0 || row->Rarity() == stars)) {
            return row;
        }
    }
    return nullptr;
}

// --- life -------------------------------------------------------------------------------------------------

void SSPreviewController::Start() {
    StartRoutine(StartRoutineBody(), "Start");
}

// Update does nothing until started_ is set, so it must be set last: TutorialMode and the tutorial
// rows have to be in place before Init reads them.
Engine::Routine SSPreviewController::StartRoutineBody() {
    // The first-run racers and the tutorial's state are only known once the player is in.
    while (!SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        co_await Engine::NextFrame{};
    }
    BuildTutorialList();
    registered_sets.clear();
    TutorialMode = !TutorialHooks::IsFTUEComplete();
    started_ = true;
}

void SSPreviewController::Update() {
    const SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!started_ || !sessions || !sessions->IsReady()) {
        return;
    }
    // Waits for preloading only where a loading screen exists; without one the preview goes ahead.
    if (LoadingScreenController::HasInstance() && !LoadingScreenController::Instance()->IsPreloadDone()) {
        return;
    }
    // mDataLoaded is a one-time latch. Init runs from here on the first frame with at least one
    // preview row, and data that changes later does not trigger it again.
    if (!mDataLoaded && SSPreviewDataManager::HasInstance() && SSPreviewDataManager::Instance().GetDataCount() > 0) {
        mDataLoaded = true;
        Init();
    }
    // A list of one row never turns by itself, since it could only reload the same model.
    if (preview_list.Count() > 1) {
        UpdatePreviewTimer();
    }
}

void SSPreviewController::OnEnable() {
    // Restarting the clock keeps the time spent switched off from counting towards the delay.
    // While a load is still running the value is 0, and EnterControllerCallback sets the real
    // start once that model has come in.
    mStartTimer = mPreviewModelInProcess ? 0.0f : Engine::Time::time();
    // A load or a swap cut off by the switch-off never armed the advance again.
    if (mDataLoaded && !mNoTimer && !mTimerFlag && !mPreviewModelInProcess) {
        mTimerFlag = true;
    }
    // The tutorial was finished while this was switched off. TutorialMode has to drop before Init,
    // because UpdatePreviewList reads it to choose between the tutorial rows and the dated sets.
    if (TutorialMode && TutorialHooks::IsFTUEComplete()) {
        TutorialMode = false;
        ResetPreview();
        Init();
    }
    UIUtils::SetShown(actor_group_obj, true);
}

void SSPreviewController::OnDisable() {
    if (current_ss_object) {
        ActivateClothObject(current_ss_object->transform(), false);
    }
    UIUtils::SetShown(actor_group_obj, false);
}

// Goes back to the first row and rebuilds everything around it. The list comes before the model
// load, which reads its row, and the stand comes before it too, since it brings the spawn point
// the load checks for.
void SSPreviewController::Init() {
    current_index = 0;
    InitPanelInfo();
    // A list given through InitWithSSID stays as it is, and the advance stays unarmed with it.
    if (!mDoNotUpdatePreviewList) {
        UpdatePreviewList();
        mStartTimer = Engine::Time::time();
        mTimerFlag = true;
    }
    LoadPreviewActorGroup();
    ProcessPreview3dModel(true);
    UIUtils::SetText(ButtonLabel, Localized("!!BUTTON_FIND_IN_LOOT"));
    // With no rows the load above stops at its missing character, so there is no model to place,
    // and the exit tween plays instead.
    if (exit_controller && preview_list.Count() == 0) {
        exit_controller->Play();
    }
}

// Pins the preview to a single racer. It loads nothing itself: a following Init or RefreshSS shows
// the racer. mDoNotUpdatePreviewList makes Init keep this list, and mNoTimer keeps the advance
// from being armed later. An unknown poster, or one without a character, leaves the list empty and
// these flags as they were.
void SSPreviewController::InitWithSSID(const std::string& posterId, const SkinData* skin) {
    preview_list.Clear();
    const PosterData* poster = PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetData(posterId, true) : nullptr;
    if (!poster || !poster->CharacterToRecruit) {
        return;
    }
    const CharacterData* character = poster->CharacterToRecruit;
    preview_list.AddCustom("Custom" + character->ID(), character->GroupID(), character->Rarity(), skin);
    current_index = 0;
    mStartTimer = Engine::Time::time();
    mTimerFlag = false;
    mNoTimer = true;
    mDoNotUpdatePreviewList = true;
}

// The first argument is not used. isSSPortraitReady stays false until PlaceModel has a model and a
// camera, so it also stays false when the load fails.
void SSPreviewController::RefreshSS(bool, bool multipleChar) {
    isSSPortraitReady = false;
    ProcessPreview3dModel(multipleChar);
}

void SSPreviewController::UpdatePreviewTimer() {
    // The advance needs strictly more than the delay: with a delay of 5 and a start at 10, it
    // waits at 15 and goes just after.
    if (!mTimerFlag || pause_preview || !enabled() || Engine::Time::time() - mStartTimer <= preview_delay_timer) {
        return;
    }
    // Disarmed before the load starts, or the next frames would each step on again while the model
    // loads. EnterControllerCallback arms it again once the new model is in, ShowRowWithoutModel
    // when no prefab was found.
    mTimerFlag = false;
    current_index = current_index + 1 >= preview_list.Count() ? 0 : current_index + 1;
    ProcessPreview3dModel(false);
}

// Wraps at the end: with three rows the index goes 0, 1, 2, 0. On an empty list it stays 0.
void SSPreviewController::OnClickNextButton() {
    current_index = current_index + 1 >= preview_list.Count() ? 0 : current_index + 1;
    ProcessPreview3dModel(false);
}

void SSPreviewController::OnClickPreviousButton() {
    // An empty list stays on its first place rather than at -1.
    current_index = current_index <= 0 ? std::max(preview_list.Count() - 1, 0) : current_index - 1;
    ProcessPreview3dModel(false);
}

// Hides the model but keeps it in current_ss_object. The list and the index are untouched as well,
// so an Init has to follow before rows turn again.
void SSPreviewController::ResetPreview() {
    mTimerFlag = false;
    UIUtils::SetShown(current_ss_object, false);
    InitPanelInfo();
    if (exit_controller) {
        exit_controller->StopAndReset();
        exit_controller->End();
    }
}

// --- the model --------------------------------------------------------------------------------------------

void SSPreviewController::LoadPreviewActorGroup() {
    // Without the template the earlier stand and its models stay in use, because this return comes
    // before they are destroyed.
    Engine::GameObject* tmpl = OrvCore::OrvResourceManager::LoadResource(kActorGroupPath);
    if (!tmpl) {
        return;
    }
    Engine::Transform* parent = Group_Spawn_Node ? Group_Spawn_Node->transform() : nullptr;
    if (!parent) {
        // With no spawn node given, the stand goes under the object three levels above this one,
        // or gets a null parent when the chain is shorter.
        Engine::Transform* p = transform()->parent();
        p = p ? p->parent() : nullptr;
        parent = p ? p->parent() : nullptr;
    }
    // A new Init builds a new stand: the earlier one goes with the models on it, rather than
    // staying beside it with its camera for as long as the screen lives.
    if (actor_group_obj) {
        Destroy(actor_group_obj.Get());
        // Both refs are dropped along with the old stand, so PlaceModel treats the next model as a
        // first one and shows it directly instead of waiting for an exit.
        current_ss_object.Reset();
        next_ss_object.Reset();
    }
    Engine::GameObject* group = Engine::Instantiate(tmpl, parent);
    UIUtils::SetShown(Group_Spawn_Node, true);
    actor_group_obj.Reset(group);
    preview_script.Reset(group->GetComponent<SSPreviewActorGroupScript>());
    if (preview_script) {
        // The stand's parts are copied into current_panel, where the load and PlaceModel look for
        // them. A group without the script leaves the old entries in place.
        current_panel.spawn_point = preview_script->spawn_point;
        current_panel.spawn_point_small = preview_script->spawn_point_small;
        current_panel.panel_camera = preview_script->panel_camera;
        current_panel.texture_object = preview_script->texture_object;
    }
    group->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 180, 0));
    group->transform()->SetSiblingIndex(0);
}

void SSPreviewController::ProcessPreview3dModel(bool multipleChars) {
    // With this gate active no load starts, and so nothing that follows from one happens: no model
    // and no panel fill through PlaceModel.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::first_playable)) {
        return;
    }
    StartRoutine(PreviewModelRoutine(multipleChars), "PreviewModelRoutine");
}

// Loads the current row's model in steps that each may wait: top screen, bundles, prefab, then
// animations. Things can change during a wait, so row data is copied beforehand, and the spawn
// point and the model are checked again afterwards. The model stays hidden until PlaceModel or the
// end of the exit tween shows it.
Engine::Routine SSPreviewController::PreviewModelRoutine(bool multipleChars) {
    mPreviewModelInProcess = true;
    // Lowered however the load ends, a stopped routine included.
    struct InProcess {
        // Held as a Ref because the routine's frame, and with it this guard, may be torn down when
        // the controller is already gone.
        Engine::Ref<SSPreviewController> self;
        ~InProcess() {
            if (self) {
                self->mPreviewModelInProcess = false;
            }
        }
    } inProcess{Engine::Ref<SSPreviewController>(this)};
    // The flat portrait and the model exclude each other, so the portrait's object goes before a
    // model is loaded.
    if (current_panel.character_texture) {
        Destroy(current_panel.character_texture->gameObject());
        current_panel.character_texture.Reset();
    }
    const SSPreviewData* row = preview_list.Get(current_index);
    const CharacterData* character = nullptr;
    if (row) {
        character = GetDataFromWreslterID(row->WrestlerGroupID, 0);
        // When no character belongs to that group, the same text is tried as a character id, so a
        // row may name either.
        if (!character && CharacterDataManager::HasInstance()) {
            character = CharacterDataManager::Instance().GetData(row->WrestlerGroupID, true);
        }
    }
    if (!character) {
        Engine::Debug::LogWarning("PREVIEW ACTOR - cannot find prefab entrance name from wrestler data", this);
        co_return;
    }
    if (!current_panel.spawn_point) {
        Engine::Debug::LogError("PREWVIEW ACTOR - Spawn point not set", this);
        co_return;
    }
    auto item = CharacterItem::Create();
    item->Populate(character->ID(), 0);
    // Read now: a new list given while this load waits frees its rows.
    const std::string weaponId = row->WeaponID;
    // The skin is taken before the first wait together with the weapon, so both belong to the row
    // the character came from even if current_index moves on meanwhile.
    const SkinData* skin = preview_list.GetSkin(current_index);
    while (!UIManager::HasInstance() || !UIManager::Instance()->TopScreen()) {
        co_await Engine::NextFrame{};
    }
    if (skin) {
        // The look has to be set before the prefab names and the bundle are asked for below, as
        // those are read from the item and its visual.
        if (SkinVisualData* look = skin->FindSkinVisual()) {
            item->EquipedSkinVisual = look;
            item->acquiredSkinIDs = {skin->ID()};
        }
    }
    // The weapon is equipped only if the table knows its id; otherwise the model keeps what
    // Populate gave the item.
    if (!weaponId.empty() && WeaponDataManager::HasInstance() && WeaponDataManager::Instance().GetData(weaponId, true)) {
        item->UpdateEquippedWeapon(std::make_shared<WeaponItem>(weaponId, 1.0f, -1, false),
                                   int(WeaponType::Engine));
    }
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    SkinVisualData* visual = item->EquipedSkinVisual;
    const bool fromBundles = resources->LoadSSFromODB();
    if (fromBundles && visual) {
        // The character bundle is fetched only when it is not there yet. The separate texture
        // bundle is asked for only when the look is not the default one.
        if (!item->HasODBForSkin(OrvCore::ODBPackageType::CHARACTER)) {
            co_await visual->LoadCharacterAssetBundleAsync(nullptr, {});
        }
        if (!item->IsEquipedSkinVisualDefault()) {
            co_await visual->LoadSSTextureAssetBundleAsync(nullptr, {});
        }
    }
    // The model of the previewed skin, when there is one.
    const std::string entrance = item->EntrancePrefab();
    const std::string prefab = item->Prefab();
    const std::string bundleName = visual ? visual->GetCharacterAssetBundleName() : std::string();
    auto holder = std::make_shared<LoadResourceCallbackParam>();
    // The entrance prefab is tried first and the plain one only if that left the holder empty. An
    // empty name is skipped.
    for (const std::string& name : {entrance, prefab}) {
        if (name.empty() || holder->loadedResource) {
            continue;
        }
        // The holder travels as the callback's parameter, not as a capture. Its type must stay
        // exactly the shared_ptr that any_cast names, since any_cast does no conversion and a
        // mismatch would leave the holder empty without an error.
        const int id = resources->StartLoadResourceCoroutine(
            "Characters/" + name, Engine::AssetKind::Template, bundleName,
            [](const OrvCore::OrvResourceManager::Asset& asset, const std::any& param) {
                if (const auto* held = std::any_cast<std::shared_ptr<LoadResourceCallbackParam>>(&param)) {
                    // An asset of another kind casts to null and leaves the holder empty, so the
                    // loop goes on to the next name.
                    auto tmpl = std::dynamic_pointer_cast<Engine::TemplateAsset>(asset);
                    (*held)->loadedResource = tmpl ? tmpl->root : Engine::Ref<Engine::GameObject>();
                }
            },
            holder, true, fromBundles ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None,
            true, false, false);
        // Only a positive id is waited on. In the other case the holder alone tells whether
        // something was loaded.
        if (id > 0) {
            co_await resources->EnumerateLoadResourceCoroutine(id);
        }
    }
    Engine::GameObject* tmpl = holder->loadedResource.Get();
    if (!tmpl && visual && !prefab.empty()) {
        // Straight from the skin's cached character bundle, which holds its templates by file
        // name; nothing cached, nothing found (and nothing read from the packed resources).
        if (auto bundle = visual->GetODBPackage(OrvCore::ODBPackageType::CHARACTER)) {
            // Cuts the folders off: "Racers/Max" becomes "Max.prefab". Without a slash rfind gives
            // npos, adding 1 wraps it to 0, and the whole name is kept.
            tmpl = OrvCore::FindTemplateByFileName(bundle, prefab.substr(prefab.rfind('/') + 1) + ".prefab");
            if (tmpl) {
                OrvCore::OrvResourceManager::FixLoadedResource(tmpl);
            }
        }
    }
    if (!tmpl) {
        Engine::Debug::LogError("PREVIEW ACTOR - prefab not found - " + entrance, this);
        // Called before leaving so that the advance is armed again; it was switched off when the
        // timer chose this row.
        ShowRowWithoutModel();
        co_return;
    }
    // Checked a second time because the stand may have been replaced or removed during the waits
    // above.
    if (!current_panel.spawn_point) {
        co_return;
    }
    Engine::GameObject* model = Engine::Instantiate(tmpl, current_panel.spawn_point->transform());
    // Small bodies stand at the position of their own spawn point, though they remain children of
    // the normal one and take only the position from it.
    const SSGroupData* group = character->SSGroup();
    if (group && group->BodyGroup() == BodyGroup::Small && current_panel.spawn_point_small) {
        model->transform()->SetLocalPosition(current_panel.spawn_point_small->localPosition());
    }
    model->transform()->SetRotation(current_panel.spawn_point->transform()->rotation());
    model->SetActive(false);
    model->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
    // The bare model pointer cannot tell that its object was destroyed during the animation load,
    // for instance along with the stand. This Ref can, and it is tested before the model is
    // placed.
    Engine::Ref<Engine::GameObject> placed(model);
    if (!item->IntroCharacterAnimator().empty()) {
        if (auto* animator = model->GetComponentInChildren<Engine::Animator>(true)) {
            // Each shown character runs its own copy of the roster's controller (its base clips and
            // overrides), so the package loaded onto it changes this model only.
            ODBManager* packages = ODBManager::Instance();
            if (const Engine::Animator* roster = packages->RosterOverrideController.Get()) {
                animator->baseClips = roster->baseClips;
                for (const auto& [base, clip] : roster->clipOverrides()) {
                    animator->OverrideClip(base, clip);
                }
            }
            // Waiting here means the model is shown with its animations already on it, not in its
            // bare pose.
            co_await packages->StartRoutine(
                packages->LoadODBPackageCo({Engine::Ref<Engine::Animator>(animator)},
                                           ODBPackageInfo(OrvCore::ODBPackageType::CHARACTER_ANIM, item, model, animator)),
                "LoadODBPackageCo");
        }
    }
    if (!placed) {
        Engine::Debug::LogError("PREVIEW ACTOR - obj is null... prefab_name = " + entrance, this);
        co_return;
    }
    PlaceModel(model, *character, multipleChars);
}

// Takes over a finished, hidden model. An empty stand shows it at once; otherwise it waits in
// next_ss_object for the exit tween. From here on the model belongs to one of those two refs or is
// destroyed.
void SSPreviewController::PlaceModel(Engine::GameObject* model, const CharacterData& character, bool multipleChars) {
    if (!current_panel.panel_camera) {
        Engine::Debug::LogError("PREVIEW ACTOR - camera not set!", this);
        // Nothing would ever show or take away the hidden model.
        Destroy(model);
        return;
    }
    isSSPortraitReady = true;
    // The model takes the layer of the panel camera's object, children included, replacing the
    // layers set in its prefab.
    SetLayerRecursively(model, current_panel.panel_camera->layer);
    if (!current_ss_object) {
        model->SetActive(true);
        current_ss_object.Reset(model);
        UpdatePanelInfo(false);
        PlayEnter();
    } else {
        // A row change without a swap asked for (the buttons, the automatic advance) is shown as
        // one too, so the model and the panel always show the same row; a model still waiting
        // for its turn gives way to the newer one.
        (void)multipleChars;
        // Must be worked out before next_ss_object is replaced below. Example: A stands and B
        // waits while the exit plays; C arrives, B is destroyed, C takes its place, and when the
        // exit ends C comes in directly after A.
        const bool swapUnderWay = next_ss_object && exit_controller && exit_controller->AnyTweenPlaying();
        if (next_ss_object) {
            Destroy(next_ss_object.Get());
        }
        next_ss_object.Reset(model);
        next_body_scale = character.SizeScale();
        if (swapUnderWay) {
            // The running exit brings in the newest model when it ends; playing it again would end
            // that exit at once and then take away the model it brought in.
            return;
        }
        // The tween may end after this controller is gone, so the callback holds a Ref and tests
        // it instead of using this.
        Engine::Ref<SSPreviewController> self(this);
        UITweenController::PlayThen(exit_controller.Get(), this, [self] {
            if (self) {
                self->ExitControllerCallback();
            }
        });
        // The badge belongs to the outgoing row, so it leaves along with the exit. ShowSkinBadge
        // only ever shows it and relies on this to take it away for a row without a skin.
        if (SkinIcon && SkinIcon->gameObject()->activeSelf() && HideSkinIncludedTween) {
            Engine::Ref<Engine::Image> badge = SkinIcon;
            UITweenController::PlayThen(HideSkinIncludedTween.Get(), this, [badge] {
                UIUtils::SetShown(badge, false);
            });
        }
    }
}

void SSPreviewController::ShowRowWithoutModel() {
    // With no model on the stand the lines may as well tell the row asked for; and the advance,
    // disarmed as the row changed, comes back, or one missing model would stop the turning for
    // good.
    if (!current_ss_object) {
        UpdatePanelInfo(false);
    }
    // The delay starts afresh, so a row without a model keeps its turn as long as the others. If
    // an older model is still standing, its lines stay with it.
    mStartTimer = Engine::Time::time();
    mTimerFlag = !mNoTimer;
}

// The hand-over from the old model to the new one. The old ref is given to its removal routine
// before current_ss_object is overwritten, and next_ss_object is emptied so that PlaceModel does
// not take the shown model for a waiting one and destroy it.
void SSPreviewController::ExitControllerCallback() {
    if (current_ss_object) {
        StartRoutine(Preview3DModelExit(current_ss_object), "Preview3DModelExit");
    }
    current_ss_object = next_ss_object;
    current_body_scale = next_body_scale;
    next_ss_object.Reset();
    UIUtils::SetShown(current_ss_object, true);
    // Reads current_index as it is now, after the swap, so the panel changes together with the
    // model and not when the button was pressed.
    UpdatePanelInfo(false);
    PlayEnter();
    if (OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::Instance()) {
        memory->UnloadUnusedAssetsAsync("SSPreviewController", false);
    }
}

// Keeps the old model one frame longer, so the new one is up before it goes. The Ref is taken by
// value because current_ss_object already points to the new model by then, and it is tested
// because the stand may have taken the model with it.
Engine::Routine SSPreviewController::Preview3DModelExit(Engine::Ref<Engine::GameObject> model) {
    co_await Engine::NextFrame{};
    if (model) {
        Destroy(model.Get());
    }
}

void SSPreviewController::PlayEnter() {
    // Without an enter tween the callback runs at once.
    Engine::Ref<SSPreviewController> self(this);
    UITweenController::PlayThen(enter_controller.Get(), this, [self] {
        if (self) {
            self->EnterControllerCallback();
        }
    });
}

// The delay counts from the end of the enter tween, so loading and tween time do not shorten a
// row's turn. A preview pinned by InitWithSSID stays unarmed.
void SSPreviewController::EnterControllerCallback() {
    mStartTimer = Engine::Time::time();
    mTimerFlag = !mNoTimer;
}

// --- the panel --------------------------------------------------------------------------------------------

void SSPreviewController::SalesDisplayCheck() {
    // The first label that exists decides for the whole block. With sales_text_1 present, a row
    // needs a first sales text for the second and third to be seen.
    const Engine::Ref<Engine::TextLabel>* first = nullptr;
    for (const auto* label : {&current_panel.sales_text_1, &current_panel.sales_text_2, &current_panel.sales_text_3}) {
        if (*label) {
            first = label;
            break;
        }
    }
    if (!first) {
        UIUtils::SetShown(current_panel.salesRoot, false);
        return;
    }
    const bool shown = !(*first)->text().empty();
    // The label's parent and salesRoot are switched together, since the parent may be a different
    // object from the root.
    if (Engine::Transform* parent = (*first)->transform()->parent()) {
        parent->gameObject()->SetActive(shown);
    }
    UIUtils::SetShown(current_panel.salesRoot, shown);
}

namespace {
// The marks' tones while they show no picture of their own.
const Engine::Color kClassStandIn(0.45f, 0.52f, 0.78f);
const Engine::Color kTierStandIn(0.78f, 0.62f, 0.25f);
const Engine::Color kFlagStandIn(0.35f, 0.62f, 0.55f);
} // namespace

// Blanks the panel until a row is known. SalesDisplayCheck must follow the clearing, because it
// reads the label texts to decide whether the block shows.
void SSPreviewController::InitPanelInfo() {
    for (const auto* label : {&current_panel.sales_text_1, &current_panel.sales_text_2, &current_panel.sales_text_3,
                              &current_panel.ss_name, &current_panel.ss_nickname, &current_panel.ss_talent}) {
        UIUtils::SetText(*label, std::string());
    }
    SalesDisplayCheck();
    UIUtils::SetShown(current_panel.RarityStarsGrid, false);
    UIUtils::SetShown(JumpButton, false);
}

// Writes the current row into the panel, or blanks its texts when empty is true. Without a row
// nothing is touched. When no character matches the row's group and stars, only the sales texts
// have changed and the rest keeps what it had.
void SSPreviewController::UpdatePanelInfo(bool empty) {
    const SSPreviewData* row = preview_list.Get(current_index);
    if (!row) {
        return;
    }
    UIUtils::SetText(current_panel.sales_text_1, empty ? std::string() : Localized(row->SalesText1));
    UIUtils::SetText(current_panel.sales_text_2, empty ? std::string() : Localized(row->SalesText2));
    UIUtils::SetText(current_panel.sales_text_3, empty ? std::string() : Localized(row->SalesText3));
    SalesDisplayCheck();
    const CharacterData* character = GetDataFromWreslterID(row->WrestlerGroupID, row->Stars);
    if (!character) {
        return;
    }
    FillCharacterPanel(*character, empty);
    // Repeated fills of the same row log once. Only the last id is remembered, so going from row A
    // to B and back to A logs three times.
    if (!empty && loggedRow_ != row->ID()) {
        loggedRow_ = row->ID();
        Engine::Journey::Log("preview row " + row->ID() + " " + character->ID());
    }
    // A row without a link leaves the label alone, because its button is hidden just below.
    if (!row->DeeplinkUri.empty()) {
        UIUtils::SetText(ButtonLabel, empty ? std::string() : Localized(row->ButtonText));
    }
    // A row with a link offers the way to it.
    UIUtils::SetShown(JumpButton, !row->DeeplinkUri.empty() && !empty);
    ShowSkinBadge();
}

void SSPreviewController::FillCharacterPanel(const CharacterData& character, bool empty) {
    UIUtils::SetText(current_panel.ss_name, empty ? std::string() : Localized(character.Name()));
    UIUtils::SetText(current_panel.ss_nickname, empty ? std::string() : Localized(character.Title()));
    auto item = CharacterItem::Create();
    item->Populate(character.ID(), 0);
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    if (ClassIcon) {
        ClassIcon->SetSprite(nullptr);
        if (auto icon = sprites ? sprites->GetClassIcon(item->GetMainGemType(), false) : nullptr) {
            ClassIcon->SetSprite(icon);
        }
        ClassIcon->standInName = item->GetClassName();
    }
    const std::string tierName = CharacterTierLabels::GetLocalizedTierName(item.get(), true);
    if (img_TierIcon) {
        img_TierIcon->SetSprite(nullptr);
        if (auto tier = CharacterTierLabels::GetTierSprite(item.get())) {
            img_TierIcon->SetSprite(tier);
        }
        // A racer of no tier shows no tier mark.
        UIUtils::SetShown(img_TierIcon, img_TierIcon->activeSprite() || !tierName.empty());
        img_TierIcon->standInName = tierName;
        // The tone is set only while there is no picture, because it would tint a real one.
        if (!img_TierIcon->activeSprite()) {
            img_TierIcon->SetColor(kTierStandIn);
        }
        UIUtils::SetText(val_TierName, tierName);
    }
    const CharacterCategoryData* country = character.GetCategory(Link_Category::Country);
    const std::string countryName = CharacterTierLabels::GetLocalizedCountryName(item.get(), true);
    if (img_CountryFlag) {
        img_CountryFlag->SetSprite(nullptr);
        img_CountryFlag->SetColor(kFlagStandIn);
        img_CountryFlag->standInName = countryName;
        UIUtils::SetShown(img_CountryFlag, country != nullptr);
        if (country && !country->LogoTexture().empty()) {
            UIAssets::Current().LoadLooseTextureToImage(country->LogoTexture(), img_CountryFlag.Get(), {}, {});
        }
    }
    UIUtils::SetText(val_CountryName, countryName);
    UIUtils::SetText(val_Health, std::to_string(character.MaxHP()));
    // OnClickPoster passes on this same shared item, so changes made to it here, MaxOutWrestler's
    // included, reach the poster screen too. The health text above comes from the character's data
    // and does not depend on them.
    currentPosterWrestler = item;
    const int talent = item->MaxOutWrestler();
    UIUtils::SetText(current_panel.ss_talent, empty ? std::string() : std::to_string(talent));
    // Either part is enough to fill the stars, and showing the grid here undoes the hiding done by
    // InitPanelInfo.
    if (current_panel.RarityStarsGrid || current_panel.RarityStar) {
        UIUtils::SetShown(current_panel.RarityStarsGrid, true);
        CharacterTierLabels::PopulateRarityStars(current_panel.RarityStarsGrid.Get(),
                                                 current_panel.RarityStar.Get(),
                                                 CharacterTierLabels::StarCount(item.get()), false);
    }
    if (val_MoveName && val_SignatureMoveDesc) {
        std::shared_ptr<AbilityItem> move;
        // The first innate card that exists and has a form is the one shown; null cards and cards
        // without a form are passed over.
        for (const auto& card : item->InnateCards) {
            if (card && card->Form()) {
                move = card;
                break;
            }
        }
        if (move) {
            UIUtils::SetText(val_MoveName, Localized(move->Form()->Name()));
            UIUtils::SetText(val_SignatureMoveDesc, move->GetParsedPreviewDescription().value_or(std::string()));
            if (SignatureMoveIcon) {
                SignatureMoveIcon->SetColor(move->Form()->GetGemColor());
                if (!move->Form()->MoveCardIconTexture().empty()) {
                    UIAssets::Current().LoadLooseTextureToImage(move->Form()->MoveCardIconTexture(),
                                                                SignatureMoveIcon.Get(), {}, {});
                }
            }
        }
    }
    Engine::Color classColor = item->GetClassColor();
    if (classColor.r >= 0.9f && classColor.g >= 0.9f && classColor.b >= 0.9f) {
        // No class colour known: a plain mark, not a white square.
        classColor = kClassStandIn;
    }
    for (const auto& image : current_panel.ss_class_colored_sprites) {
        if (image) {
            image->SetColor(classColor);
        }
    }
}

void SSPreviewController::ShowSkinBadge() {
    const SkinData* skin = preview_list.GetSkin(current_index);
    const SkinVisualData* look = skin ? skin->FindSkinVisual() : nullptr;
    // A row without a skin or look returns without hiding a badge that is already up; PlaceModel's
    // hide tween does that during the swap.
    if (!SkinIcon || !ShowSkinIncludedTween || !look) {
        return;
    }
    // A look without an icon path still shows the badge, with the picture it already has.
    if (look->SkinIcon() && !look->SkinIcon()->empty()) {
        // The visual's icon is already its resource path, read so from its row.
        UIAssets::Current().LoadLooseTextureToImage(*look->SkinIcon(), SkinIcon.Get(), {}, {});
    }
    SkinIcon->gameObject()->SetActive(true);
    ShowSkinIncludedTween->Play();
}

// Switches the panel from the model to a flat portrait. With the spawn point gone, later model
// loads stop with an error until LoadPreviewActorGroup supplies a new stand.
void SSPreviewController::ProcessPreview2dPortrait() {
    for (auto* part : {&current_panel.texture_object, &current_panel.panel_camera, &current_panel.actor_group}) {
        if (*part) {
            Destroy(part->Get());
        }
        part->Reset();
    }
    current_panel.spawn_point.Reset();
    const SSPreviewData* row = preview_list.Get(current_index);
    const CharacterData* character = row ? GetDataFromWreslterID(row->WrestlerGroupID, 0) : nullptr;
    if (Engine::Image* portrait = current_panel.character_texture.Get()) {
        portrait->gameObject()->SetActive(true);
        // The old picture is cleared first, so the previous racer is not seen under the new name
        // while the texture loads.
        portrait->SetSprite(nullptr);
    }
    if (current_panel.character_texture && character) {
        Engine::Image* portrait = current_panel.character_texture.Get();
        // Taken before the request and captured by value, so the log line gives the time from
        // asking for the texture to having it.
        const float started = Engine::Time::realtimeSinceStartup();
        const std::string name = character->PortraitTextureBig();
        UIAssets::Current().LoadLooseTextureToImage(
            name, portrait,
            [started](const std::string& texture, const std::shared_ptr<Engine::Texture>&, const std::any&) {
                Engine::Debug::Log("ODL : \t" + texture + "\nTime : \t" +
                                   std::to_string(Engine::Time::realtimeSinceStartup() - started));
            },
            {});
    }
    UpdatePanelInfo(false);
    // No exit tween is needed, as there is no model to take away. The enter callback arms the
    // advance as it does after a swap.
    PlayEnter();
}

void SSPreviewController::ActivateClothObject(Engine::Transform* root, bool on) {
    if (!root) {
        return;
    }
    // Passes true so that cloth on inactive children is switched as well.
    for (Engine::Cloth* cloth : root->gameObject()->GetComponentsInChildren<Engine::Cloth>(true)) {
        cloth->SetEnabled(on);
    }
}

void SSPreviewController::ActivateDelayedClothCoroutine(Engine::Transform* root, bool on, float delay) {
    StartRoutine(DelayedClothRoutine(Engine::Ref<Engine::Transform>(root), on, delay), "ActivateDelayedCloth");
}

// The root is held as a Ref since it can be destroyed during the delay; a null root is then simply
// ignored by ActivateClothObject.
Engine::Routine SSPreviewController::DelayedClothRoutine(Engine::Ref<Engine::Transform> root, bool on, float delay) {
    co_await Engine::WaitForSeconds{delay};
    ActivateClothObject(root.Get(), on);
}

void SSPreviewController::SetLayerRecursively(Engine::GameObject* object, int layer) {
    OrvCore::OrvUtils::SetLayerRecursive(object, layer);
}

// --- the favourite card -----------------------------------------------------------------------------------

void SSFavoritePreview::ClearAllStars() {
    for (const auto& star : ss_stars) {
        UIUtils::SetShown(star, false);
    }
}

// Lights the stars from start up to but not including end, cut to those that exist: with 3 stars,
// start 2 and end 5 light only the last one. It never switches a star off, so call ClearAllStars
// first when the count may shrink. A null sprite keeps each star's own picture.
void SSFavoritePreview::DisplayStars(int start, int end, const std::shared_ptr<Engine::Sprite>& sprite) {
    for (int i = std::max(start, 0); i < end && i < int(ss_stars.size()); ++i) {
        Engine::GameObject* star = ss_stars[std::size_t(i)].Get();
        if (!star) {
            continue;
        }
        star->SetActive(true);
        if (sprite) {
            if (auto* image = star->GetComponent<Engine::Image>()) {
                image->SetSprite(sprite);
            }
        }
    }
}

void SSPreviewController::OnClickJump() {
    const SSPreviewData* row = preview_list.Get(current_index);
    // The link is not followed while a tutorial is active, which keeps the player from being taken
    // away in the middle of it.
    if (TutorialHooks::IsAnyTutorialActive() || !row) {
        return;
    }
    UIUtils::SetText(ButtonLabel, Localized(row->ButtonText));
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    DeepLinkHooks::HandleOnDeepLinkRequested(kScheme + row->DeeplinkUri, true);
}

void SSPreviewController::OnClickPoster() {
    // currentPosterWrestler is empty until FillCharacterPanel has run once, so a click before the
    // first filled panel does nothing. Afterwards it is the racer last written to the panel, even
    // if another row is already loading.
    if (!currentPosterWrestler || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", currentPosterWrestler);
    info->Add("showDetails", true);
    info->Add("showCurrent", true);
    UIManager::Instance()->QueuePush("frontEnd_poster_detail", info);
}
