// The device back key: a stack of back actions, the last registered one answers the key. An
// action is identified by its target and operation name, so registering it twice keeps one entry.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"

class BackButtonManager : public OrvCore::Singleton<BackButtonManager> {
public:
    struct BackCall {
        const void* target = nullptr;
        std::string method;
        std::function<void()> action;
        bool operator==(const BackCall& other) const {
            return target == other.target && method == other.method;
        }
    };

    // Appends the action unless an equal one is registered (whose place is then unchanged).
    static void AddBackCall(BackCall call);
    static void RemoveBackCall(const void* target, const std::string& method);
    // Whether the back key may act now: no input lock, the tables loaded, neither the first-run
    // tutorial nor another tutorial running, no wait spinner up.
    static bool canProcess();
    // Whether the loading screen is up (the key waits then); set by the loading screen at
    // start-up. Unset: there is none.
    static void SetLoadingScreenQuery(std::function<bool()> isLoadingScreenUp);
    // Runs the last action, as the back key does; false when there is none.
    bool ProcessBack();
    // Pauses game time and asks whether to quit; yes quits, no resumes game time.
    static void ShowQuitPrompt();
    static void OnClickResume();
    const std::vector<BackCall>& backCalls() const { return mBackCalls; }

    void Update() override;

private:
    std::vector<BackCall> mBackCalls;
};
