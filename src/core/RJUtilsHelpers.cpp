/*
 * Small stateless helpers: text classification, name searches over the object tree, and a bucket
 * index for currency amounts. The downward search recurses through child transforms, while the
 * upward one follows parent links in a loop. Both return nullptr when nothing matches.
 */
#include "core/RJUtils.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Unicode.h"

namespace OrvCore {

// ---- small utilities
// ---------------------------------------------------------------------------------------

bool RJHelperUtils::IsASCII(std::string_view value) {
    // An empty text passes, since there is no byte to fail. The cast matters where char is signed:
    // a byte such as 0xC3 would otherwise be negative and count as below 128.
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

bool RJHelperUtils::IsLetterOrDigit(std::string_view value) {
    return Engine::Unicode::IsLetterOrDigit(value);
}

Engine::GameObject* RJHelperUtils::FindObjectInHierarchy(Engine::GameObject* root, std::string_view name) {
    if (!root) {
        return nullptr;
    }
    // Depth first, parent before children: with duplicate names, a match deep under the first
    // child wins over the second child itself.
    if (root->name == name) {
        return root;
    }
    for (Engine::Transform* child : root->transform()->children()) {
        if (Engine::GameObject* found = FindObjectInHierarchy(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

Engine::GameObject* RJHelperUtils::FindParentObjectInHierarchy(Engine::GameObject* root,
                                                               std::string_view name) {
    // The walk starts at root itself, so root can be its own match.
    for (Engine::Transform* t = root ? root->transform() : nullptr; t && t->parent(); t = t->parent()) {
        if (t->gameObject()->name == name) {
            return t->gameObject();
        }
    }
    return nullptr;
}

int RJHelperUtils::KontagentCurrencyLevelIndex(int kRange) {
    if (kRange > 0 && kRange < 10) {
        return 1;
    }
    if (kRange > 10 && kRange < 100) {
        return 2;
    }
    if (kRange > 100 && kRange < 1000) {
        return 3;
    }
    if (kRange > 1000 && kRange < 10000) {
        return 4;
    }
    if (kRange > 10000 && kRange < 100000) {
        return 5;
    }
    if (kRange > 100000) {
        return 6;
    }
    return 0;
}

} // namespace OrvCore
