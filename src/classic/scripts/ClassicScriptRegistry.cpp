/*
 * Builds the list of classic script names by passing one shared vector through nine registration
 * functions in a fixed order. RegisterAll refills that vector and Names exposes the same object
 * read-only, so Names is empty until RegisterAll has run.
 */
#include <string>
#include <vector>

#include "classic/scripts/ClassicScriptRules.h"

namespace ClassicScripts {
void RegisterDamageScripts(std::vector<std::string>& names);
void RegisterDestroyScripts(std::vector<std::string>& names);
void RegisterStatusScripts(std::vector<std::string>& names);
void RegisterMeterScripts(std::vector<std::string>& names);
void RegisterModifyScripts(std::vector<std::string>& names);
void RegisterChooseScripts(std::vector<std::string>& names);
void RegisterChooseGemScripts(std::vector<std::string>& names);
void RegisterRandomRecolourScripts(std::vector<std::string>& names);
void RegisterLineScripts(std::vector<std::string>& names);

namespace {
std::vector<std::string>& Registered() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

void RegisterAll() {
    std::vector<std::string>& names = Registered();
    // Clearing first keeps a second call from listing names twice. A reference already obtained
    // from Names stays valid and sees the refilled list.
    names.clear();
    RegisterStatusScripts(names);
    RegisterDamageScripts(names);
    RegisterMeterScripts(names);
    RegisterDestroyScripts(names);
    RegisterModifyScripts(names);
    RegisterChooseScripts(names);
    RegisterChooseGemScripts(names);
    RegisterRandomRecolourScripts(names);
    RegisterLineScripts(names);
}

const std::vector<std::string>& Names() { return Registered(); }
} // namespace ClassicScripts
