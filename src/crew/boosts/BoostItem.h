// One boost in effect for the player: its boost row's id and the window it runs in. Saved in the
// "PlayerData" section as {"ID", "Start", "End"}.
#pragma once
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"

class BoostItem {
public:
    std::string ID;
    Engine::DateTime Start;
    Engine::DateTime End;

    // Reads "ID", "Start" and "End" (dates as UTC). Members it does not know are kept for the
    // write-back.
    void Deserialize(const Engine::Json::Object& data);
    // Writes "ID", "Start" and "End" ("MM/dd/yyyy HH:mm:ss tt"), then the kept members.
    void SaveToDict(Engine::Json::Object& table) const;

    static std::string DateText(Engine::DateTime date);

private:
    // The date texts as read, written back as they were while the date is unchanged (a text
    // this client reads differently then loses nothing).
    std::string startText_;
    std::string endText_;
    Engine::DateTime readStart_;
    Engine::DateTime readEnd_;
    Engine::Json::Object extra_;
};

// The boost controller's bookkeeping of the player's boosts. So far it knows no boost rules: the
// boosts in effect are the ones saved.
class BoostController {
public:
    // Rebuilds the legal boosts from the player's active boosts.
    static void InitLegalBoosts() {}
    // The list becomes the legal one-time boosts; without boost rules it is left as it is.
    static void SaveOneTimeBoosts(std::vector<BoostItem>& list) { (void)list; }
};
