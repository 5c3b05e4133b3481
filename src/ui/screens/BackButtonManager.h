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
    // Whether the back key may act now (no input lock is held).
    static bool canProcess();
    // Runs the last action, as the back key does; false when there is none.
    bool ProcessBack();
    const std::vector<BackCall>& backCalls() const { return mBackCalls; }

    void Update() override;

private:
    std::vector<BackCall> mBackCalls;
};
