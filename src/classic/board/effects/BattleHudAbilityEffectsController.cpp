/*
 * Plays the stamp sequence of an acting ability and keeps the landed stamps until something
 * removes them. The public entry points turn cells, a shuffle centre or off-board targets into a
 * list of StampInfo, and one coroutine shows the large icon, launches the flights, waits for the
 * landings and then cleans up. Flight starts a tween whose completion goes through SpawnStamp2 to
 * SpawnStamp, which adds the stamp to the sequence's shared list. The waiting coroutine watches
 * that list's size, and stampedLists holds the same list so that later calls can find and remove
 * stamps. Sequences can overlap, so what belongs to one run lives in its own lists and coroutine
 * frame, not in members. Build must set the templates before Awake runs, because Awake passes them
 * through the prefab fix-up.
 */
#include "classic/board/effects/BattleHudAbilityEffectsController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "collapse/powers/GXPowerScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "content/OrvPrefabManager.h"
#include "engine/components/Camera.h"
#include "engine/components/Tween.h"
#include "engine/objects/Resources.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"
#include "engine/util/Log.h"

namespace {
// Prefers the canvas's ability spawn point and falls back to the canvas's own transform; null
// means there is no canvas. Callers ask again after a wait instead of keeping the pointer, since
// the canvas can go with its scene in between.
Engine::Transform* SpawnPoint() {
    ParticleCanvasController* canvas = ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    if (!canvas) {
        return nullptr;
    }
    return canvas->VFXSpawnPointAbility ? canvas->VFXSpawnPointAbility.Get() : canvas->transform();
}

// A picture of the ability on its spawn point: a painted square on a UI spawn point, else a bare
// object.
Engine::GameObject* Visual(const std::string& name, Engine::Transform* parent, float size, const AbilityState* ability) {
    // The parent's RectTransform decides the form: under a UI parent a painted box can be laid
    // out, while a null or plain parent gets an empty object that still has a transform to move
    // and scale.
    if (parent && parent->gameObject()->GetComponent<Engine::RectTransform>()) {
        Engine::GameObject* box = ScreenLayout::Box(name, parent, {0, 0}, {size, size});
        const GemType colour = ability && ability->Item && ability->Item->Form() ? ability->Item->Form()->CostType() : GemType::None;
        Engine::Color c = PZGameBlock::GetBlockColor(colour);
        // Moves each channel halfway to white so that the icon stands out on the square: a red of
        // 0.2 becomes 0.2 + 0.8 * 0.5 = 0.6, and a channel already at 1 stays 1.
        c = {c.r + (1 - c.r) * 0.5f, c.g + (1 - c.g) * 0.5f, c.b + (1 - c.b) * 0.5f, 0.9f};
        ScreenLayout::Paint(box, c)->raycastTarget = false;
        // The ability's own icon over its colour, shown once its picture loads.
        Engine::GameObject* iconObject = ScreenLayout::Box("GemIcon", box->transform(), {0, 0}, {size, size});
        Engine::Image* iconImage = iconObject->AddComponent<Engine::Image>();
        iconImage->raycastTarget = false;
        iconObject->SetActive(false);
        PZGameGemModifierIcon* icon = box->AddComponent<PZGameGemModifierIcon>();
        icon->modifierIcon = iconImage;
        icon->SetSprite(ability && ability->Item ? ability->Item->Form() : nullptr);
        return box;
    }
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

// A copy of the template on the spawn point showing the ability's icon, or the stand-in square
// when the scene gave no template.
Engine::GameObject* Spawned(const Engine::GameObject* effectTemplate, const std::string& name, Engine::Transform* parent,
                            const AbilityState* ability) {
    // SpawnVFX may hand back null, and that null is passed on. Flight then lands the stamp at
    // once, and SpawnStamp records it without an object.
    ParticleCanvasController* canvas = ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    if (!effectTemplate || !canvas) {
        return Visual(name, parent, 120, ability);
    }
    Engine::GameObject* go = canvas->SpawnVFX(effectTemplate, parent);
    if (PZGameGemModifierIcon* icon = go ? go->GetComponentInChildren<PZGameGemModifierIcon>(true) : nullptr) {
        icon->SetSprite(ability && ability->Item ? ability->Item->Form() : nullptr);
    }
    return go;
}

// A fixed-up template is kept only while it still is one.
void FixTemplate(Engine::Ref<Engine::GameObject>& ref) {
    ref = OrvCore::OrvPrefabManager::FixPrefab(ref.Get());
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a missing key
// and a value of another type both end in the fallback. The match is exact: a value stored as int
// is not found when asked for as GemType.
template <class T> T AnyOr(const AbilityTriggerScript::ParameterMap& map, const char* key, T fallback) {
    const auto at = map.find(key);
    const T* value = at == map.end() ? nullptr : std::any_cast<T>(&at->second);
    return value ? *value : fallback;
}

// One of the show and burst groups: the large icon's scale and alpha.
UITweenController* StartTween(const char* name, Engine::GameObject* icon, float from, float to, float fromAlpha,
                              float toAlpha) {
    // The holder is a sibling of the icon, so the icon's scaling does not touch it; both tweens
    // reach the icon through their explicit targets. Scale and alpha run together for 0.25 s.
    Engine::GameObject* holder = Engine::GameObject::Create(name, icon->transform()->parent());
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(dynamic_cast<Engine::RectTransform*>(icon->transform()));
    scale->duration = 0.25f;
    scale->from = Engine::Vector3(from, from, 1);
    scale->to = Engine::Vector3(to, to, 1);
    auto* alpha = holder->AddComponent<TweenAlpha>();
    alpha->target.Reset(dynamic_cast<Engine::RectTransform*>(icon->transform()));
    alpha->duration = 0.25f;
    alpha->from = fromAlpha;
    alpha->to = toAlpha;
    // Must come after both tweens are added and set up, because the group gathers them on waking;
    // one added later would not be part of Play.
    holder->SetActive(true);
    return group;
}

// Takes the reference itself so that the caller's field is cleared along with the object. An empty
// reference is accepted and simply stays empty.
void DestroyObject(Engine::Ref<Engine::GameObject>& ref) {
    if (Engine::GameObject* go = ref.Get()) {
        Engine::Object::Destroy(go);
    }
    ref = nullptr;
}
} // namespace

// Turns cells into stamp records and hands them to the list form below. The disabled path returns
// after one frame without reporting to onSequence, so a listener hears neither a start nor an end
// for it.
Engine::Routine BattleHudAbilityEffectsController::StampEffectSequenceCo(AbilityState* abilityState,
                                                                         std::vector<PZGameGridCell*> targets,
                                                                         bool forceDestroy, bool forceDisable,
                                                                         bool isShuffle) {
    if (DisableStampEffect || forceDisable) {
        co_await Engine::NextFrame{};
        co_return;
    }
    std::vector<StampInfo> list;
    if (isShuffle) {
        StampInfo centre;
        // The shuffle stamp has a position but no cell. DestroyNonPuzzleStamps therefore counts it
        // as off the board and removes it at the end, even when forceDestroy is false.
        centre.stampPos = GetShuffleCenterPoint(targets);
        list.push_back(centre);
    } else {
        for (PZGameGridCell* cell : targets) {
            StampInfo info;
            info.gc = cell;
            // A null cell still yields a record, with no cell and no target, whose flight heads
            // for the default stampPos of (0, 0, 0).
            info.stampTarget = cell ? cell->gameObject() : nullptr;
            list.push_back(info);
        }
    }
    co_await StampEffectSequenceCo(abilityState, std::move(list), forceDestroy);
}

// Runs one sequence from large icon to clean-up. The list is taken by value because the coroutine
// outlives the call that starts it.
Engine::Routine BattleHudAbilityEffectsController::StampEffectSequenceCo(AbilityState* abilityState,
                                                                         std::vector<StampInfo> stampList,
                                                                         bool forceDestroy, std::function<void()> done) {
    if (onSequence) {
        onSequence(true);
    }
    // Both lists are shared because the flights' completion callbacks hold them as well as this
    // coroutine. pending must not grow, shrink or be reordered once the first flight has started:
    // flights keep bare pointers to its elements.
    auto stamped = std::make_shared<std::vector<StampInfo>>();
    auto pending = std::make_shared<std::vector<StampInfo>>(std::move(stampList));
    Engine::Transform* spawn = SpawnPoint();
    // For the player with index 1 the spawn point keeps its present x at the start, so the flights
    // leave from there; for others it is centred first. At the end x goes back to 0 for either
    // side.
    const bool opponentSide = abilityState && abilityState->OwnerPlayer() && abilityState->Owner().Index() == 1;
    if (spawn && !opponentSide) {
        Engine::Vector3 local = spawn->localPosition();
        local.x = 0;
        spawn->SetLocalPosition(local);
    }
    // The large icon shows, then bursts; the consumable's duplicate tile goes as it shows.
    if (PZGameGemModifierIcon* icon = GemIcon.Get()) {
        icon->SetSprite(abilityState && abilityState->Item ? abilityState->Item->Form() : nullptr);
    }
    DestroyDupTile();
    if (UITweenController* show = StampEffectStartShow.Get()) {
        show->Play();
    }
    // The show tween takes 0.25 s of this, which leaves the icon standing at full size for about
    // half a second before it bursts.
    co_await Engine::WaitForSeconds{0.75f};
    if (UITweenController* hide = StampEffectStartHide.Get()) {
        hide->Play();
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(BurstSound);
    // Flights overlap when FlyInterval is shorter than MinimumFlyTime. The interval is also waited
    // after the last launch: with three stamps at 0.2 s they start at 0, 0.2 and 0.4 s, and the
    // loop ends at about 0.6 s.
    for (std::size_t i = 0; i < pending->size(); ++i) {
        Flight(pending, i, stamped, abilityState);
        co_await Engine::WaitForSeconds{FlyInterval};
    }
    // Waits on the number of landings, not on a computed time, so changed flight times need no
    // change here. An empty list passes straight through (0 >= 0): with the default delay, done
    // then runs about 0.75 + 0.5 = 1.25 s after the start.
    const std::size_t expected = pending->size();
    Engine::WaitUntil landed{[stamped, expected] { return stamped->size() >= expected; }};
    co_await std::move(landed);
    co_await Engine::WaitForSeconds{DestroyDelayAfterStamp};
    if (Engine::Transform* point = SpawnPoint()) {
        Engine::Vector3 local = point->localPosition();
        local.x = 0;
        point->SetLocalPosition(local);
    }
    if (done) {
        done();
    }
    // Comes after done, so the stamps are still in place while the effect is applied. Stamps on
    // cells stay unless forceDestroy is set.
    DestroyNonPuzzleStamps(forceDestroy);
    if (onSequence) {
        onSequence(false);
    }
}

// Sends one stamp on its way. Without a spawn point or a flying object it calls SpawnStamp
// directly, which adds to the same list the sequence is waiting on.
void BattleHudAbilityEffectsController::Flight(StampList pending, std::size_t index, StampList stampedList,
                                               AbilityState* abilityState) {
    StampInfo& info = (*pending)[index];
    Engine::Transform* spawn = SpawnPoint();
    if (!spawn) {
        // A flight that cannot be shown counts as landed, so its sequence ends.
        SpawnStamp(info, stampedList, abilityState);
        return;
    }
    Engine::GameObject* fly = Spawned(StampEffectFlyPrefab.Get(), "AbilityStampFly", spawn, abilityState);
    if (!fly) {
        SpawnStamp(info, stampedList, abilityState);
        return;
    }
    // Stored before the tween starts, because SpawnStamp reads the landing position from this
    // object and then destroys it.
    info.flyObj = fly;
    // Destination in order of preference: the point cellPoint gives for the cell, the cell's
    // position projected onto the canvas, the target object's position, and last stampPos. A
    // cellPoint that returns nothing falls through to the projection.
    Engine::Vector3 destination = info.stampTarget ? info.stampTarget->transform()->position() : info.stampPos;
    const std::optional<Engine::Vector3> shown = info.gc && cellPoint ? cellPoint(info.gc.Get()) : std::nullopt;
    if (shown) {
        destination = *shown;
    } else if (const PZGameGridCell* cell = info.gc.Get()) {
        const PZGameBoard* board = PZGameBoard::Instance();
        const PZGameCamera* camera = board ? board->gameCamera.Get() : nullptr;
        // The canvas may have gone with its scene; the stamp then lands where it was asked to.
        if (const ParticleCanvasController* canvas =
                ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr) {
            destination =
                canvas->GetProjectedGemUIPos(cell->transform()->position(), camera ? camera->theCamera() : nullptr);
        }
    }
    const Engine::Vector3 start = fly->transform()->position();
    // Bends the path: at half the height the icon has covered 30% of the way across. From (0, 0)
    // to (100, 200) the middle is (30, 100), where a straight line would be at x = 50.
    const Engine::Vector3 middle{start.x + (destination.x - start.x) * 0.3f, (start.y + destination.y) / 2,
                                 (start.z + destination.z) / 2};
    // The icon takes the flight time along start, middle and destination at an even pace,
    // shrinking to the stamp's size meanwhile, and lands as it arrives.
    Engine::TweenArgs move;
    move.path = {start, middle, destination};
    move.movetopath = false;
    move.time = MinimumFlyTime;
    move.easeType = Engine::EaseType::linear;
    // The stored types must stay exactly StampInfo*, StampList and AbilityState*, since
    // SpawnStamp2 reads them back by exact type. The first is a bare pointer into pending, which
    // is why the callback below also captures pending. The ability state is a bare pointer too and
    // has to outlive the flight.
    AbilityTriggerScript::ParameterMap landing{
        {"stampInfo", &info}, {"stampedList", stampedList}, {"AbilityState", abilityState}};
    // The callback checks this reference instead of using the bare this pointer; when it is empty
    // on arrival, nothing is landed.
    Engine::Ref<BattleHudAbilityEffectsController> self(this);
    // The list of the sequence's stamps lives as long as the flight that lands in it.
    move.oncomplete = [self, landing, pending] {
        if (BattleHudAbilityEffectsController* controller = self.Get()) {
            controller->SpawnStamp2(landing);
        }
    };
    Engine::Tween::MoveTo(fly, move);
    // Uses the same duration and linear easing as the move, so the icon reaches TargetScale just
    // as it arrives and the stamp replaces it without a jump in size.
    Engine::TweenArgs scale;
    scale.scale = Engine::Vector3{TargetScale, TargetScale, 1};
    scale.time = MinimumFlyTime;
    scale.easeType = Engine::EaseType::linear;
    Engine::Tween::ScaleTo(fly, scale);
}

// Replaces the flying icon with a stamp at the same place. The position is read before the icon is
// destroyed; with no icon, stampPos is used.
void BattleHudAbilityEffectsController::SpawnStamp(StampInfo& info, const StampList& stampedList, AbilityState* abilityState) {
    Engine::Vector3 at = info.stampPos;
    if (Engine::GameObject* fly = info.flyObj.Get()) {
        at = fly->transform()->position();
    }
    DestroyObject(info.flyObj);
    // Without a spawn point no object is made, but the record is still added below, so the landing
    // counts for the waiting sequence.
    if (Engine::Transform* spawn = SpawnPoint()) {
        info.stampObj = Spawned(StampEffectStampPrefab.Get(), "AbilityStamp", spawn, abilityState);
    }
    if (Engine::GameObject* stamp = info.stampObj.Get()) {
        stamp->transform()->SetPosition(at);
        stamp->transform()->SetLocalScale({TargetScale, TargetScale, 1});
    }
    // Stores a copy, taken after flyObj is cleared and stampObj is set. Later changes to the entry
    // in pending do not reach it.
    stampedList->push_back(info);
    // Compares the shared pointers, not the contents, so a sequence's list is registered once,
    // with its first landing. A list that was dropped when it became empty is registered again by
    // its next landing.
    if (std::find(stampedLists.begin(), stampedLists.end(), stampedList) == stampedLists.end()) {
        stampedLists.push_back(stampedList);
    }
}

// Unpacks the map that Flight built and lands the stamp. A missing ability state is accepted, as
// it affects just the icon shown; the stamp and the list are required.
void BattleHudAbilityEffectsController::SpawnStamp2(const AbilityTriggerScript::ParameterMap& parameters) {
    StampInfo* info = AnyOr<StampInfo*>(parameters, "stampInfo", nullptr);
    const StampList list = AnyOr<StampList>(parameters, "stampedList", nullptr);
    if (!info || !list) {
        // Nothing to land, or nowhere to keep it.
        Engine::Debug::LogWarning("A stamp's flight ended without its stamp or its list");
        return;
    }
    SpawnStamp(*info, list, AnyOr<AbilityState*>(parameters, "AbilityState", nullptr));
}

// Does nothing without a tile, so the effect and sound play once per tile. Clearing the reference
// keeps the next sequence from repeating them.
void BattleHudAbilityEffectsController::DestroyDupTile() {
    if (Engine::GameObject* tile = ConsumableDupTile.Get()) {
        Engine::Object::Destroy(tile);
        ConsumableDupTile = nullptr;
        if (HasInstance()) {
            Instance()->SpawnDestroyConsumableFX();
        }
    }
}

// The sound does not depend on the canvas: it plays even when there is nowhere to show the effect.
void BattleHudAbilityEffectsController::SpawnDestroyConsumableFX() {
    if (ParticleCanvasController* canvas = ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr) {
        canvas->SpawnVFX(ConsumableTileDestroyVFX.Get(), canvas->VFXSpawnPointAbility.Get());
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(DestroySound);
}

void BattleHudAbilityEffectsController::Awake() {
    OrvCore::Singleton<BattleHudAbilityEffectsController>::Awake();
    FixTemplate(ConsumableTileDestroyVFX);
    FixTemplate(StampEffectFlyPrefab);
    FixTemplate(StampEffectStampPrefab);
}

// Puts together a complete controller in code. Templates already registered under these paths are
// kept; a plain square with a hidden icon is registered just for those that are absent.
BattleHudAbilityEffectsController* BattleHudAbilityEffectsController::Build() {
    static const char* kTemplates[] = {"AbilityStampFly", "AbilityStamp", "ConsumableTileDestroyFX"};
    for (const char* name : kTemplates) {
        const std::string path = std::string("Prefabs_Classic/Battle/") + name;
        if (!Engine::Resources::HasTemplate(path)) {
            // Capturing the name as a pointer is enough, because it points to a string literal
            // that lasts as long as the program, however late the template is made.
            Engine::Resources::RegisterTemplate(path, [name] {
                Engine::GameObject* root = ScreenLayout::Box(name, nullptr, {0, 0}, {120, 120});
                ScreenLayout::Paint(root, {1, 1, 1, 0.9f})->raycastTarget = false;
                Engine::GameObject* iconObject = ScreenLayout::Box("GemIcon", root->transform(), {0, 0}, {120, 120});
                Engine::Image* image = iconObject->AddComponent<Engine::Image>();
                image->raycastTarget = false;
                iconObject->SetActive(false);
                root->AddComponent<PZGameGemModifierIcon>()->modifierIcon = image;
                return root;
            });
        }
    }
    Engine::GameObject* go = Engine::GameObject::Create("BattleHudAbilityEffectsController");
    // Built inactive so that its templates are in place when it wakes.
    go->SetActive(false);
    auto* controller = go->AddComponent<BattleHudAbilityEffectsController>();
    controller->StampEffectFlyPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/AbilityStampFly");
    controller->StampEffectStampPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/AbilityStamp");
    controller->ConsumableTileDestroyVFX = Engine::Resources::Load("Prefabs_Classic/Battle/ConsumableTileDestroyFX");
    controller->DestroySound = Engine::AudioClip::Named("SFX_Consumable_TileDestroy");
    // The large icon in the middle of the screen, hidden until a sequence shows it.
    Engine::GameObject* large = ScreenLayout::Box("StampEffectStart", go->transform(), {0, 0}, {360, 360});
    Engine::Image* image = large->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    // Starts at zero scale, so the icon takes no visible room until the show tween grows it from 0
    // to 1.
    large->transform()->SetLocalScale({0, 0, 1});
    PZGameGemModifierIcon* icon = large->AddComponent<PZGameGemModifierIcon>();
    icon->modifierIcon = image;
    controller->GemIcon = icon;
    // Show grows and fades in from 0 to 1; hide starts from that end state, grows on to 1.5 and
    // fades out to 0, which reads as a burst. Changing the end of one means changing the start of
    // the other.
    controller->StampEffectStartShow = StartTween("StampEffectStartShow", large, 0, 1, 0, 1);
    controller->StampEffectStartHide = StartTween("StampEffectStartHide", large, 1, 1.5f, 1, 0);
    go->SetActive(true);
    return controller;
}

// Lists are in order of first landing and stamps within a list in order of landing, so the first
// match is the one removed. One call takes off one stamp; a cell stamped twice needs two calls.
void BattleHudAbilityEffectsController::DestroyStampsOnBoard(const PZGameBlock* block) {
    const PZGameGridCell* cell = block ? block->gridCell.Get() : nullptr;
    if (!cell) {
        return;
    }
    for (auto list = stampedLists.begin(); list != stampedLists.end(); ++list) {
        for (auto stamp = (*list)->begin(); stamp != (*list)->end(); ++stamp) {
            if (stamp->gc.Get() != cell) {
                continue;
            }
            // Copied out first, because erasing the entry invalidates the iterator and the
            // reference in it. The return further down matters as well: after the erasures neither
            // loop iterator may be used again.
            Engine::Ref<Engine::GameObject> obj = stamp->stampObj;
            (*list)->erase(stamp);
            if ((*list)->empty()) {
                stampedLists.erase(list);
            }
            DestroyObject(obj);
            return;
        }
    }
}

// Both loops run from the back so that an erase shifts just the entries already visited. With a
// list of cell, none, none, index 2 goes, then index 1, and index 0 stays unless forceDestroyAll
// is set.
void BattleHudAbilityEffectsController::DestroyNonPuzzleStamps(bool forceDestroyAll) {
    for (std::size_t l = stampedLists.size(); l-- > 0;) {
        std::vector<StampInfo>& list = *stampedLists[l];
        for (std::size_t s = list.size(); s-- > 0;) {
            if (forceDestroyAll || !list[s].gc) {
                DestroyObject(list[s].stampObj);
                list.erase(list.begin() + std::ptrdiff_t(s));
            }
        }
        // Drops the list from the register so that stampedLists holds no empty lists after this
        // pass. A sequence still using the list keeps it alive through its own shared pointer.
        if (list.empty()) {
            stampedLists.erase(stampedLists.begin() + std::ptrdiff_t(l));
        }
    }
}

int BattleHudAbilityEffectsController::StampCountOn(const PZGameGridCell* cell) const {
    int count = 0;
    for (const StampList& list : stampedLists) {
        for (const StampInfo& stamp : *list) {
            // The extra test of cell makes a null argument count as 0; without it, null would
            // match the stamps that have no cell.
            count += stamp.gc.Get() == cell && cell ? 1 : 0;
        }
    }
    return count;
}

std::vector<Engine::GameObject*> BattleHudAbilityEffectsController::GetAbilityTargets(const std::vector<PlayerState*>&,
                                                                                      int, int) const {
    return {};
}

// The mean of the cells' world positions, with null entries left out of both sum and count: (0, 0,
// 0), (2, 4, 0) and a null give (1, 2, 0). With no cell at all the result is the zero vector,
// which avoids a division by zero.
Engine::Vector3 BattleHudAbilityEffectsController::GetShuffleCenterPoint(const std::vector<PZGameGridCell*>& targets) {
    Engine::Vector3 sum{0, 0, 0};
    int n = 0;
    for (const PZGameGridCell* cell : targets) {
        if (cell) {
            const Engine::Vector3 p = cell->transform()->position();
            sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
            ++n;
        }
    }
    return n > 0 ? Engine::Vector3{sum.x / float(n), sum.y / float(n), sum.z / float(n)} : sum;
}

// Moves the values and the callback into the coroutine's own parameters, so the caller's copies
// may go while the sequence runs.
Engine::RoutineHandle BattleHudAbilityEffectsController::StampEffectSequenceForNonBoardTargets(
    AbilityTriggerScript::ParameterMap values, bool targetEnemy, DoneCallback callback, StampTargetEnum target,
    int abilityChargeAmount) {
    return StartRoutine(NonBoardSequence(std::move(values), targetEnemy, std::move(callback), target, abilityChargeAmount),
                        "StampEffectSequenceForNonBoardTargets");
}

Engine::RoutineHandle BattleHudAbilityEffectsController::StampEffectSequenceForNonBoardTargets(
    const AbilityTriggerScript::ParameterValues& values, bool targetEnemy, DoneCallback callback, StampTargetEnum target,
    int abilityChargeAmount) {
    AbilityTriggerScript::ParameterMap map = values.ToMap();
    // Index 1 of minVals is the value the map calls TriggerMinVal2. When it is not text the cast
    // gives null, and the map keeps whatever ToMap put there.
    if (const std::string* text = std::any_cast<std::string>(&values.minVals[1])) {
        try {
            map["TriggerMinVal2"] = GXPowerScript::ParamToEnum<GemType>(*text);
        } catch (const std::invalid_argument& error) {
            // An unknown colour name is logged and replaced by None instead of ending the call, so
            // the sequence still starts and the callback still gets its turn.
            Engine::Debug::LogError(std::string("DATA ERROR: the stamps' colour: ") + error.what());
            map["TriggerMinVal2"] = GemType::None;
        }
    }
    return StampEffectSequenceForNonBoardTargets(std::move(map), targetEnemy, std::move(callback), target,
                                                 abilityChargeAmount);
}

// Finds the ability and its targets in the values, then runs the common sequence with the callback
// as its done step. The values reach the callback as they were passed in.
Engine::Routine BattleHudAbilityEffectsController::NonBoardSequence(AbilityTriggerScript::ParameterMap values,
                                                                    bool targetEnemy, DoneCallback callback,
                                                                    StampTargetEnum target, int abilityChargeAmount) {
    if (DisableStampEffect) {
        co_await Engine::NextFrame{};
        if (callback) {
            callback(values);
        }
        co_return;
    }
    // A missing entry or one of another type leaves this null. The sequence then runs without a
    // stamp list and with no ability icon.
    AbilityState* ability = nullptr;
    if (const auto at = values.find("AbilityState"); at != values.end()) {
        if (AbilityState* const* state = std::any_cast<AbilityState*>(&at->second)) {
            ability = *state;
        }
    }
    std::vector<StampInfo> list;
    const IBattleGame* game = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    // The other target kinds, or a missing game or ability, leave the list empty: the large icon
    // and the delays still run, with no flights, and the callback follows.
    if (target == StampTargetEnum::Ability && game && ability) {
        // Accepts the colour as a GemType or as a plain int, since the map can come from either
        // overload; anything else counts as 0.
        int colour = 0;
        if (const auto at = values.find("TriggerMinVal2"); at != values.end()) {
            if (const GemType* type = std::any_cast<GemType>(&at->second)) {
                colour = int(*type);
            } else if (const int* number = std::any_cast<int>(&at->second)) {
                colour = *number;
            }
        }
        const std::vector<PlayerState*> players = IBattleGameExtensions::GetCurrentTargets(*game, *ability, targetEnemy);
        for (Engine::GameObject* object : GetAbilityTargets(players, colour, abilityChargeAmount)) {
            StampInfo info;
            info.stampTarget = object;
            list.push_back(info);
        }
    }
    // This sequence's own effect, whatever other sequences run meanwhile, before its stamps go.
    co_await StampEffectSequenceCo(ability, std::move(list), false, [&callback, &values] {
        // Capturing by reference works because callback and values live in this coroutine's frame,
        // which stays suspended at the co_await until the inner sequence has finished.
        if (callback) {
            callback(values);
        }
    });
}
