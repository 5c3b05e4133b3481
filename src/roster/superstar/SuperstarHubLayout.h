// The superstar hub's code-built layout, registered under its short name.
#pragma once

namespace SuperstarHubLayout {
void RegisterTemplate();
}
