/*
 * Resolves and runs callback records, singly or as lists. A record holds either a callable or a
 * target with a method name; Cache settles once which route applies, and Execute then calls the
 * callable, the method with its typed arguments, or the method by name alone. Parameters are read
 * afresh on each run. The list functions compare records by Equals to avoid duplicates and to find
 * what to remove, and they skip null entries.
 */
#include "ui/tweens/EventDelegate.h"

#include <algorithm>
#include <functional>

#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Log.h"

using namespace Engine;

namespace {
// The mask clears the sign bit, so the result is never negative.
int HashOfName() {
    // One hash for every record, as lists compare records by Equals only.
    return int(std::hash<std::string>{}("EventDelegate") & 0x7FFFFFFF);
}

// Builds the type lists of the error text in Execute: two names give "A, B", none gives "no
// arguments".
std::string JoinTypes(const std::vector<std::string>& types) {
    if (types.empty()) {
        return "no arguments";
    }
    std::string out;
    for (std::size_t i = 0; i < types.size(); ++i) {
        out += (i ? ", " : "") + types[i];
    }
    return out;
}
} // namespace

const int EventDelegate::s_Hash = HashOfName();

// --- Callback ------------------------------------------------------------------------------------

void EventDelegate::Callback::operator()() const {
    // A bound callable is called only with an owner that still exists.
    if (bound_) {
        if (Component* owner = owner_.Get()) {
            bound_(owner);
        }
    } else if (fn_) {
        (*fn_)();
    }
}

bool EventDelegate::Callback::operator==(const Callback& other) const {
    // The bytes of the method pointer are compared because std::function has no equality between
    // two callables. The array starts zeroed, so the bytes behind a shorter pointer match as well.
    // A bound and a plain callback are never equal, while two empty ones are.
    if (bound_ || other.bound_) {
        return bound_ && other.bound_ && owner_.Get() == other.owner_.Get() &&
               std::memcmp(key_, other.key_, sizeof(key_)) == 0;
    }
    return fn_ == other.fn_;
}

// --- Parameter -----------------------------------------------------------------------------------

EventDelegate::Parameter::Parameter(GameObject* o) : obj(o), typed_(o) {}
// The pointer is stored in typed_ under the constructor's own type, as std::any gives a value back
// only for the exact type put in; obj knows it just as an Object.
EventDelegate::Parameter::Parameter(Component* o) : obj(o), typed_(o) {}

std::any EventDelegate::Parameter::value() const {
    // This check comes before typed_ is used, since the plain pointer in there does not notice
    // that its object was destroyed.
    Object* o = obj.Get();
    if (!o) {
        return {};
    }
    if (field.empty()) {
        return typed_;
    }
    // A named member is read through the component registry that templates fill fields by.
    if (auto* component = dynamic_cast<Component*>(o)) {
        // An object that is no component, or a field without a registered getter, ends in the
        // error below and an empty value.
        if (const ComponentFactory::Getter* getter = ComponentFactory::FindGetter(*component, field)) {
            return (*getter)(*component);
        }
    }
    Debug::LogError("Could not find property or field '" + field + "' on " + typeName());
    return {};
}

std::string EventDelegate::Parameter::typeName() const {
    if (Object* o = obj.Get()) {
        return o->TypeFullName();
    }
    return expectedType;
}

// --- one record ----------------------------------------------------------------------------------

void EventDelegate::Set(Callback callback) {
    Clear();
    if (!callback) {
        return;
    }
    // The owner decides the kind of record. A bound callback whose owner is already destroyed fits
    // neither branch and leaves the record empty.
    if (Component* owner = callback.owner()) {
        mTarget = owner;
        // The name has to be read before the callback is moved into the record.
        mMethodName = callback.name();
        mRawDelegate = false;
        // The bound callable is kept, so resolving by name is not needed for it.
        mCachedCallback = std::move(callback);
    } else if (!callback.isBound()) {
        mRawDelegate = true;
        mCachedCallback = std::move(callback);
        mMethodName.clear();
    }
}

void EventDelegate::Set(Component* target, std::string methodName) {
    // Clearing also resets mCached, so the next run resolves the new pair.
    Clear();
    mTarget = target;
    mMethodName = std::move(methodName);
}

void EventDelegate::Clear() {
    mTarget = nullptr;
    mMethodName.clear();
    mParameters.clear();
    mCachedCallback = {};
    mRawDelegate = false;
    mCached = false;
    mMethod.reset();
    mArgs.clear();
    mMissingLogged = false;
}

// Prepares the record for Execute and isValid. The flag is set first, so a failed lookup also
// counts as done and is not repeated on each run until mCached is reset.
void EventDelegate::Cache() {
    mCached = true;
    if (mRawDelegate) {
        return;
    }
    // Target and name are public and may have been reassigned since the callable was stored; it is
    // kept only while both still agree with it.
    if (mCachedCallback && mCachedCallback.owner() == mTarget.Get() &&
        mCachedCallback.name() == mMethodName) {
        return;
    }
    mCachedCallback = {};
    mMethod.reset();
    Component* target = mTarget.Get();
    if (!target || mMethodName.empty()) {
        return;
    }
    // The method registry holds only methods that return nothing, so the result check has
    // nothing to refuse here.
    const std::vector<const std::type_info*>* parameters = Methods::ParametersOf(*target, mMethodName);
    if (!parameters) {
        // Unknown here; a method registered without its types is still tried by name when run.
        return;
    }
    // A method without parameters is kept as resolved and called on mTarget when run, rather than
    // as a callable bound to today's target: a copied record then calls its own copy's target.
    mMethod = *parameters;
    // One bound argument per parameter: the existing ones kept, new ones made.
    if (mParameters.size() != parameters->size()) {
        // Resizing keeps the leading entries: two bound arguments for a method of three get a
        // third, empty one, whose value is an empty std::any.
        mParameters.resize(parameters->size());
    }
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        mParameters[i].expectedType = TypeFullName(*(*parameters)[i]);
    }
}

// Tries the routes from the most to the least resolved: the stored callable, the method with known
// parameter types, then the bare name. A record without a living target and without a callable
// returns false.
bool EventDelegate::Execute() {
    if (!mCached) {
        Cache();
    }
    if (mCachedCallback) {
        mCachedCallback();
        return true;
    }
    Component* target = mTarget.Get();
    if (!target || mMethodName.empty()) {
        return false;
    }
    if (mMethod) {
        if (mArgs.size() != mParameters.size()) {
            mArgs = std::vector<std::any>(mParameters.size());
        }
        for (std::size_t i = 0; i < mParameters.size(); ++i) {
            mArgs[i] = mParameters[i].value();
        }
        std::string error;
        const bool found = Methods::CallWith(*target, mMethodName, mArgs, error);
        // The values are dropped right after the call, so the record keeps no argument alive
        // between runs; only the vector stays for reuse.
        for (auto& a : mArgs) {
            a.reset();
        }
        // A lookup that fails here replaces the error text, so it is reported together with the
        // expected and received types.
        if (!found) {
            error = "the method is gone";
        }
        if (!error.empty()) {
            std::vector<std::string> expected;
            for (const std::type_info* type : *mMethod) {
                expected.push_back(TypeFullName(*type));
            }
            std::vector<std::string> received;
            for (const auto& p : mParameters) {
                received.push_back(p.typeName());
            }
            Debug::LogError("Error calling " + target->TypeFullName() + "." + mMethodName + ": " + error +
                            "\n  Expected: " + JoinTypes(expected) + "\n  Received: " + JoinTypes(received) +
                            "\n");
        }
        // An error has been logged by now, but the record still counts as run; only the route by
        // name below returns false for a missing method.
        return true;
    }
    mArgs.resize(mParameters.size());
    for (std::size_t i = 0; i < mParameters.size(); ++i) {
        mArgs[i] = mParameters[i].value();
    }
    // Without known types a single value is passed: the first argument, or an empty one if there
    // are none.
    bool called = Methods::Call(*target, mMethodName, mArgs.empty() ? std::any{} : mArgs[0]);
    for (auto& a : mArgs) {
        a.reset();
    }
    if (!called) {
        // A record may be run many times, so the missing method is logged once until Clear resets
        // the flag.
        if (!mMissingLogged) {
            mMissingLogged = true;
            Debug::LogError("Could not find method '" + mMethodName + "' on " + target->TypeFullName());
        }
        return false;
    }
    return true;
}

// Not const, because it may resolve the record first. A living target with a method name is
// enough; whether that method exists is not checked.
bool EventDelegate::isValid() {
    if (!mCached) {
        Cache();
    }
    return (mRawDelegate && mCachedCallback) || (mTarget && !mMethodName.empty());
}

bool EventDelegate::Equals(std::nullptr_t) {
    return !isValid();
}

bool EventDelegate::Equals(const Callback& callback) const {
    if (mCachedCallback && mCachedCallback == callback) {
        return true;
    }
    // This lets a callback match a record that was set by target and name. A plain callable has no
    // owner and can match only through the test above.
    Component* owner = callback.owner();
    return owner && owner == mTarget.Get() && callback.name() == mMethodName;
}

bool EventDelegate::Equals(const EventDelegate& other) const {
    // Two records of plain callables are equal only when they hold the same callable; by target
    // and name alone every such pair would look equal, and removing one would remove another.
    if (mRawDelegate || other.mRawDelegate) {
        return mRawDelegate == other.mRawDelegate && mCachedCallback == other.mCachedCallback;
    }
    return mTarget.Get() == other.mTarget.Get() && mMethodName == other.mMethodName;
}

// --- lists ---------------------------------------------------------------------------------------

void EventDelegate::Execute(List* list) {
    if (!list) {
        return;
    }
    for (std::size_t i = 0; i < list->size();) {
        // The shared pointer is copied so that the record outlives its own callback even if that
        // callback removes it from the list.
        std::shared_ptr<EventDelegate> record = (*list)[i];
        if (!record) {
            ++i;
            continue;
        }
        record->Execute();
        // The callback may have shortened the list, so the index is checked before it is used
        // again.
        if (i >= list->size()) {
            break;
        }
        // If the first of A, B, C removes itself, B now stands at index 0 and is run next without
        // a step forward.
        if ((*list)[i] != record) {
            continue; // the callback changed the list here: look at this place again
        }
        // A one-shot record is dropped after its turn whatever Execute returned. The index stays,
        // as the next record moves into this place.
        if (record->oneShot) {
            list->erase(list->begin() + long(i));
            continue;
        }
        ++i;
    }
}

bool EventDelegate::IsValid(List* list) {
    if (!list) {
        return false;
    }
    // Asking a record may resolve it, so this check can fill its cache; an empty list is not
    // valid.
    return std::any_of(list->begin(), list->end(), [](const auto& r) { return r && r->isValid(); });
}

std::shared_ptr<EventDelegate> EventDelegate::Set(List* list, Callback callback) {
    if (!list) {
        return nullptr;
    }
    list->clear();
    auto record = std::make_shared<EventDelegate>(std::move(callback));
    list->push_back(record);
    return record;
}

// Stores the caller's record itself, not a copy as Add does, so later changes to it show in the
// list.
void EventDelegate::Set(List* list, std::shared_ptr<EventDelegate> record) {
    if (!list) {
        return;
    }
    list->clear();
    list->push_back(std::move(record));
}

std::shared_ptr<EventDelegate> EventDelegate::Add(List* list, Callback callback, bool oneShot) {
    if (!list) {
        Debug::LogWarning("Attempting to add a callback to a list that's null");
        return nullptr;
    }
    for (const auto& r : *list) {
        // An equal record already in the list is returned unchanged; its oneShot keeps the old
        // setting whatever was passed here.
        if (r && r->Equals(callback)) {
            return r;
        }
    }
    auto record = std::make_shared<EventDelegate>(std::move(callback));
    record->oneShot = oneShot;
    list->push_back(record);
    return record;
}

void EventDelegate::Add(List* list, const std::shared_ptr<EventDelegate>& record) {
    Add(list, record, record ? record->oneShot : false);
}

void EventDelegate::Add(List* list, const std::shared_ptr<EventDelegate>& record, bool oneShot) {
    if (!record) {
        return;
    }
    // Without both a living target and a method name, the callable is all the record can pass on,
    // so the callback overload takes over.
    if (record->mRawDelegate || !record->mTarget || record->mMethodName.empty()) {
        Add(list, record->mCachedCallback, oneShot);
        return;
    }
    if (!list) {
        Debug::LogWarning("Attempting to add a callback to a list that's null");
        return;
    }
    for (const auto& r : *list) {
        if (r && r->Equals(*record)) {
            return;
        }
    }
    // The list gets a record of its own, so the oneShot passed here does not alter the caller's
    // record.
    auto copy = std::make_shared<EventDelegate>();
    copy->mTarget = record->mTarget;
    copy->mMethodName = record->mMethodName;
    copy->mParameters = record->mParameters;
    copy->mCachedCallback = record->mCachedCallback;
    copy->mCached = record->mCached;
    copy->oneShot = oneShot;
    list->push_back(std::move(copy));
}

// Removes the first match only and returns at once, since erasing invalidates the iterator.
bool EventDelegate::Remove(List* list, const Callback& callback) {
    if (!list) {
        return false;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it && (*it)->Equals(callback)) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

// Matches by content, so the record passed in need not be the very object the list holds.
bool EventDelegate::Remove(List* list, const std::shared_ptr<EventDelegate>& record) {
    if (!list || !record) {
        return false;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it && (*it)->Equals(*record)) {
            list->erase(it);
            return true;
        }
    }
    return false;
}

EventDelegate::List EventDelegate::CopyList(const List& list) {
    List out;
    out.reserve(list.size());
    for (const auto& record : list) {
        // Null entries stay null, so every record keeps its index. A copied plain callable shares
        // its function with the source and still compares equal to it.
        out.push_back(record ? std::make_shared<EventDelegate>(*record) : nullptr);
    }
    return out;
}
