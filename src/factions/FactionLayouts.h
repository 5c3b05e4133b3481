// The code-built templates of the faction screens.
#pragma once

namespace FactionLayouts {

// Registers the templates and, unless the registry names them already, their short names.
void RegisterTemplates();

} // namespace FactionLayouts
