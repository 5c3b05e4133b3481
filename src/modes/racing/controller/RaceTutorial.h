// What the race asks of the tutorial, in one place: whether a block is running or done, and the
// tutorial states it starts, resets or moves to. By default these go to the tutorial controller;
// tests install their own.
#pragma once
#include <memory>
#include <string>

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

    // The one in use; the tutorial controller's unless another was installed.
    static RaceTutorial& Current();
    static void Install(std::unique_ptr<RaceTutorial> tutorial);
};

// The race's calls handed to the tutorial controller.
class RaceTutorialController : public RaceTutorial {
public:
    bool IsBlockActive(const std::string& blockId) const override;
    bool IsBlockComplete(const std::string& blockId) const override;
    bool IsTutorialComplete(const std::string& tutorialId) const override;
    bool IsFirstRunComplete() const override;
    void StartTutorial(const std::string& tutorialId) override;
    void StartTutorialBlock(const std::string& blockId) override;
    // The block's progress and its state row of the same id start over.
    void ResetBlock(const std::string& blockId) override;
    void AdvanceToState(const std::string& stateId) override;
    bool PausesRace() const override;
};
