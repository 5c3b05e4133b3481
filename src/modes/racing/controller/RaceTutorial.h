// What the race asks of the tutorial, in one place: whether a block is running or done, and the
// tutorial states it starts, resets or moves to. The stand-in in use until the race's tutorial
// states exist only answers from the tutorial controller and writes the calls down; it never
// pauses the race.
#pragma once
#include <memory>
#include <string>
#include <vector>

class RaceTutorial {
public:
    virtual ~RaceTutorial() = default;
    virtual bool IsBlockActive(const std::string& blockId) const = 0;
    virtual bool IsBlockComplete(const std::string& blockId) const = 0;
    virtual bool IsTutorialComplete(const std::string& tutorialId) const = 0;
    // The first-run tutorial as a whole.
    virtual bool IsFirstRunComplete() const = 0;
    virtual void StartTutorial(const std::string& tutorialId) = 0;
    virtual void StartTutorialBlock(const std::string& blockId) = 0;
    virtual void ResetBlock(const std::string& blockId) = 0;
    virtual void AdvanceToState(const std::string& stateId) = 0;
    // The tutorial holds the race still.
    virtual bool PausesRace() const = 0;

    // The one in use; the stand-in unless another was installed.
    static RaceTutorial& Current();
    static void Install(std::unique_ptr<RaceTutorial> tutorial);
};

class RaceTutorialStandIn : public RaceTutorial {
public:
    bool IsBlockActive(const std::string& blockId) const override;
    bool IsBlockComplete(const std::string& blockId) const override;
    bool IsTutorialComplete(const std::string& tutorialId) const override;
    bool IsFirstRunComplete() const override;
    void StartTutorial(const std::string& tutorialId) override;
    void StartTutorialBlock(const std::string& blockId) override;
    void ResetBlock(const std::string& blockId) override;
    void AdvanceToState(const std::string& stateId) override;
    bool PausesRace() const override { return false; }

    // "start <id>", "block <id>", "reset <block>", "advance <state>", in call order.
    std::vector<std::string> Calls;
};
