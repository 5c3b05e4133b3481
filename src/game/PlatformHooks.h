// The platform services' hooks into the front end: the settings screen's social link and unlink
// and the picture download of the social portraits.
#pragma once

namespace GamePlatform {

void InstallPlatformHooks();

} // namespace GamePlatform
