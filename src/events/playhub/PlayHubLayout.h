// The code-built layouts of the play hub and its two tabs, registered under their short names.
#pragma once

namespace PlayHubLayout {

// Registers the templates and, unless the registry names them already, their short names and
// titles.
void RegisterTemplates();

} // namespace PlayHubLayout
