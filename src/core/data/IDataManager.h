// The table interface: what the table loading manager sees of a data table without knowing its
// row type.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Routine.h"

namespace OrvCore {

class IDataManager {
public:
    virtual ~IDataManager() = default;

    // "Blueprints/db_<Name>.json".
    virtual const std::string& FilePath() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void SetIsLoaded(bool value) = 0;
    // Tables that must be loaded before this one, in the order they were declared.
    virtual const std::vector<IDataManager*>& Dependencies() const = 0;
    // Reads the table from the blueprint zip, as a routine run on the loading manager.
    virtual Engine::Routine Load() = 0;
    // Reads the table from the app's own data files.
    virtual Engine::Routine LoadLocalJson() = 0;
    virtual void Unload() = 0;
    virtual float GetLoadProgress() const = 0;
    // The table class's full name ("CharacterDataManager", "GXProto.GemDataManager"), for logs.
    virtual std::string TypeName() const = 0;
    // The same name when the table keeps it, so that the loader reads it without a copy; null
    // when it does not.
    virtual const std::string* KeptTypeName() const { return nullptr; }
};

} // namespace OrvCore
