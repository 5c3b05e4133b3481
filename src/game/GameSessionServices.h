// The session's platform services in the game (SessionServices over the segmentation, the
// social and game-service sign-ins and the local notifications).
#pragma once

class SessionServices;

// The game's services, made once and kept for the run.
SessionServices& GameSessionServices();
