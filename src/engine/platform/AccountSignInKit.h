// The platform's account sign-in kit, as a component on its user's object. This host has no such
// kit: the component only carries the kit's credential state, which no sign-in here moves from
// its first value.
#pragma once
#include "engine/objects/Component.h"

namespace Engine {

class AccountSignInKit : public Component {
public:
    enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
    CredentialState credentialState = CredentialState::Revoked;
};

} // namespace Engine
