// The feud hub's templates and the feud manager's hooks that reach the hub.
#pragma once

namespace FactionFeudLayouts {
void RegisterTemplates();
} // namespace FactionFeudLayouts
